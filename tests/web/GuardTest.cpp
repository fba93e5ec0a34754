// Every rule that keeps the bench server to its own user, over HTTP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "RunningBench.h"
#include "web/Guard.h"

namespace zok::test {
namespace {

// Starts a bench server for each HTTP test and sends it requests that are good but for one thing:
// the token, the Host, the Origin, the size of the body or the path of a file. The status tells
// which rule refused, and several tests also want a reason in the JSON answer. A body that is not
// a JSON object gives an empty reason here, so a bare refusal fails those checks too. The last
// test calls the rules directly, for hosts and listen addresses that no running server is needed
// for.
std::string errorOf(const httplib::Result& result) {
    nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    return body.is_object() ? body.value("error", "") : "";
}

TEST(BenchGuard, EveryAddressNeedsTheToken) {
    RunningBench bench;
    // The list holds a path with no page and a job never started: both must give 401, not 404, so
    // the token is checked before the address is looked up.
    for (const char* path :
         {"/", "/app.js", "/api", "/api/page", "/api/files", "/api/ports", "/api/events", "/api/jobs/1", "/nothing"}) {
        SCOPED_TRACE(path);
        auto none = bench.client->Get(path);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 401);
        EXPECT_NE(errorOf(none), "");
        // As long as the real token, so a comparison of lengths alone would not pass.
        auto wrong = bench.client->Get(path, {{"Authorization", "Bearer " + std::string(benchToken.size(), '0')}});
        EXPECT_EQ(wrong->status, 401);
        // The token shifted by one character: right length, nearly the same characters, still
        // wrong.
        auto wrongCookie = bench.client->Get(path, {{"Cookie", "zok_token=" + benchToken.substr(1) + "x"}});
        EXPECT_EQ(wrongCookie->status, 401);
        // A token in the address counts for the page alone, which turns it into the cookie.
        auto inQuery = bench.client->Get(std::string(path) + "?token=" + benchToken);
        EXPECT_EQ(inQuery->status, std::string(path) == "/" ? 303 : 401);
    }
    // Requests that change things need the token as well, whatever their body holds.
    EXPECT_EQ(bench.client->Put("/api/page", "{}", "application/json")->status, 401);
    EXPECT_EQ(bench.client->Post("/api/jobs", R"({"verb":"read","ports":["/dev/null"]})", "application/json")->status,
              401);
}

TEST(BenchGuard, OpeningThePageWithTheTokenGivesACookieOnlyThisSiteSends) {
    RunningBench bench;
    // The client must not follow the redirect, or the 303 and its cookie would be lost to the
    // checks below.
    auto opened = bench.client->Get("/?token=" + benchToken);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 303);
    // The new address has no query, so the token does not stay in the address bar.
    EXPECT_EQ(opened->get_header_value("Location"), "/");
    const std::string cookie = opened->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("zok_token=" + benchToken), std::string::npos);
    // HttpOnly keeps page scripts from reading the cookie, and SameSite=Strict keeps browsers from
    // sending it with requests that other sites start.
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // The token stands second among the cookies, so the server has to look past the first pair.
    auto page = bench.client->Get("/", {{"Cookie", "theme=dark; zok_token=" + benchToken}});
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<html"), std::string::npos);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(bench.client->Get("/api/page", bench.withToken())->status, 200);
}

TEST(BenchGuard, TheHostHeaderMustNameThisServer) {
    RunningBench bench;
    const std::string port = std::to_string(bench.port);
    struct Case {
        std::string host;
        int status;
    };
    // The name has to match whole, in upper or lower case, and the port has to be there and be the
    // server's own. A foreign DNS name can point to this machine and still reach the server, so
    // only the Host header tells it apart; 127.0.0.1.nip.io would even pass a comparison of the
    // first characters.
    for (const Case& c :
         {Case{"127.0.0.1:" + port, 200}, Case{"localhost:" + port, 200}, Case{"LOCALHOST:" + port, 200},
          Case{"evil.example:" + port, 403}, Case{"127.0.0.1.nip.io:" + port, 403}, Case{"127.0.0.1:1", 403},
          Case{"127.0.0.1", 403}, Case{"10.0.0.1:" + port, 403}, Case{"", 403}}) {
        SCOPED_TRACE(c.host);
        // The token is right in each case, so a 403 comes from the host alone.
        httplib::Headers headers = bench.withToken({{"Host", c.host}});
        auto result = bench.client->Get("/api/page", headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        if (c.status == 403) {
            EXPECT_NE(errorOf(result), "");
        }
    }
}

TEST(BenchGuard, ARequestFromAnotherSiteChangesNothing) {
    RunningBench bench;
    const std::string own = "http://" + bench.host();
    // A page the server takes, as the last two requests show, so the 403s below are due to the
    // origin.
    const std::string page = bench.client->Get("/api/page", bench.withToken())->body;
    // An origin is scheme, host and port together: the same host with port 1 or with https is
    // another site. Browsers send "null" for pages without an origin of their own, such as
    // sandboxed frames.
    for (const std::string& origin :
         std::vector<std::string>{"http://evil.example", "null", "http://127.0.0.1:1", "https://" + bench.host()}) {
        SCOPED_TRACE(origin);
        auto put = bench.client->Put("/api/page", bench.withToken({{"Origin", origin}}), page, "application/json");
        EXPECT_EQ(put->status, 403);
        auto job = bench.client->Post("/api/jobs", bench.withToken({{"Origin", origin}}),
                                      R"({"verb":"read","ports":["/dev/null"]})", "application/json");
        EXPECT_EQ(job->status, 403);
        // No job was ever started, so 403 in place of 404 shows that the origin is judged before
        // the job is looked up.
        auto del = bench.client->Delete("/api/jobs/1", bench.withToken({{"Origin", origin}}));
        EXPECT_EQ(del->status, 403);
        // Reading is no change: a page of this site may ask wherever it was opened.
        EXPECT_EQ(bench.client->Get("/api/page", bench.withToken({{"Origin", origin}}))->status, 200);
    }
    EXPECT_EQ(bench.client->Put("/api/page", bench.withToken({{"Origin", own}}), page, "application/json")->status,
              200);
    // Programs other than browsers send no Origin, and the token is enough for them.
    EXPECT_EQ(bench.client->Put("/api/page", bench.withToken(), page, "application/json")->status, 200);
}

TEST(BenchGuard, ABodyOverOneMebibyteIsRefused) {
    RunningBench bench;
    const std::string big(web::largestBody + 1, 'x');
    auto put = bench.client->Put("/api/page", bench.withToken(), big, "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 413);
    EXPECT_NE(errorOf(put), "");
    // The limit itself is taken (and refused for what it holds, not its size).
    auto check =
        bench.client->Post("/api/check", bench.withToken(), std::string(web::largestBody, ' '), "application/json");
    // Blanks are no page, but this route answers 200 all the same, so the status only shows that
    // the size was taken.
    EXPECT_EQ(check->status, 200);
}

TEST(BenchGuard, FilesStayInsideTheServedFolder) {
    RunningBench bench;
    // The file outside holds a real page, so its "settings" key would show up in any answer that
    // leaked it.
    TempDirectory outside;
    { std::ofstream(outside / "secret.json") << bench.client->Get("/api/page", bench.withToken())->body; }
    std::filesystem::create_symlink(outside / "secret.json", bench.folder / "link.json");
    // The name ends like a page's, so only the type of the entry gives the folder away.
    std::filesystem::create_directory(bench.folder / "sub.json");
    // Opening a FIFO to read blocks until someone writes to it, so a server that tried would never
    // answer.
    ASSERT_EQ(mkfifo((bench.folder / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", bench.folder / "null.json");
    struct Case {
        std::string path;
        int status;
    };
    // %2e is a dot and %2f a slash, so the path has to be judged after decoding.
    for (const Case& c :
         {Case{"/api/files/link.json", 403}, Case{"/api/files/pipe.json", 403}, Case{"/api/files/null.json", 403},
          Case{"/api/files/sub.json", 403}, Case{"/api/files/..", 403}, Case{"/api/files/%2e%2e", 403},
          Case{"/api/files/..%2fsecret.json", 403}, Case{"/api/files/%2e%2e%2fsecret.json", 403},
          Case{"/api/files/missing.json", 404}}) {
        SCOPED_TRACE(c.path);
        auto get = bench.client->Get(c.path, bench.withToken());
        ASSERT_TRUE(get);
        // A path refused as outside may also come back as not found; the file that is merely
        // missing must give exactly 404.
        EXPECT_TRUE(get->status == c.status || (c.status == 403 && get->status == 404)) << get->status;
        EXPECT_EQ(get->body.find("\"settings\""), std::string::npos);
        if (c.status == 403) {
            // The empty body is no page either, yet the answer must be about the path.
            auto put = bench.client->Put(c.path, bench.withToken(), "", "application/json");
            EXPECT_TRUE(put->status == 403 || put->status == 404) << put->status;
        }
    }
    // Nothing was written through the link, and the FIFO was never opened (the requests came back).
    EXPECT_TRUE(std::filesystem::is_symlink(bench.folder / "link.json"));
    auto listed = nlohmann::json::parse(bench.client->Get("/api/files", bench.withToken())->body);
    for (const auto& file : listed) EXPECT_NE(file["name"], "link.json");
}

TEST(BenchGuardRules, HostsAndListenAddresses) {
    web::ListenAddress loopback{"127.0.0.1", 8454};
    web::ListenAddress anywhere{"0.0.0.0", 8454};
    web::ListenAddress six{"::1", 8454};
    EXPECT_TRUE(web::hostAllowed("127.0.0.1:8454", loopback, 8454));
    EXPECT_TRUE(web::hostAllowed("localhost:8454", loopback, 8454));
    EXPECT_FALSE(web::hostAllowed("localhost.evil:8454", loopback, 8454));
    EXPECT_TRUE(web::hostAllowed("[::1]:8454", six, 8454));
    // When listening on all addresses a numeric host is taken, but a name is still refused.
    EXPECT_TRUE(web::hostAllowed("192.168.1.20:8454", anywhere, 8454));
    EXPECT_FALSE(web::hostAllowed("bench.evil:8454", anywhere, 8454));
    ASSERT_TRUE(web::parseListen(":0"));
    // Without a host the server stays on loopback; port 0 lets the system choose a free one.
    EXPECT_EQ(web::parseListen(":0")->host, "127.0.0.1");
    EXPECT_EQ(web::parseListen("[::1]:9000")->host, "::1");
    EXPECT_FALSE(web::parseListen("evil.example:80"));
    EXPECT_FALSE(web::parseListen("127.0.0.1"));
    // Ports end at 65535.
    EXPECT_FALSE(web::parseListen("127.0.0.1:70000"));
    EXPECT_TRUE(web::isLoopback("127.3.4.5"));
    EXPECT_FALSE(web::isLoopback("0.0.0.0"));
    EXPECT_TRUE(web::sameSecret("abc", "abc"));
    EXPECT_FALSE(web::sameSecret("abd", "abc"));
    // Two empty secrets are equal but do not match, so an unset token lets nobody in.
    EXPECT_FALSE(web::sameSecret("", ""));
    EXPECT_EQ(web::tokenOf("Bearer  xyz ", ""), "xyz");
    EXPECT_EQ(web::tokenOf("", "a=1; zok_token=q; b=2"), "q");
    // The cookie's name must match whole, not just at its end.
    EXPECT_EQ(web::tokenOf("", "xzok_token=q"), "");
}

} // namespace
} // namespace zok::test
