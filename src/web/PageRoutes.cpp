// The page: HTML, style and script from the binary itself, no build step
// and nothing fetched from elsewhere.
#include "web/PageAssets.h"
#include "web/Routes.h"

namespace zok::web {

void addPageRoutes(Served& served) {
    httplib::Server& http = served.http;
    http.Get("/", [&served](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("token")) {
            // The token leaves the address bar and stays in a cookie no
            // script can read and no other site's request carries.
            response.set_header("Set-Cookie", std::string(tokenCookie) + "=" + served.bench.token +
                                                  "; Path=/; HttpOnly; SameSite=Strict");
            response.set_redirect("/", 303);
            return;
        }
        response.set_content(pageHtml(), "text/html; charset=utf-8");
    });
    http.Get("/app.js", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(pageScript(), "text/javascript; charset=utf-8");
    });
    http.Get("/app.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(pageStyle(), "text/css; charset=utf-8");
    });
}

} // namespace zok::web
