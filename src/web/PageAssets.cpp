/*
 * Hands out the page's HTML, style and script, each built on its function's first call and
 * returned by reference. The HTML asks for /app.css and /app.js, so those paths must match the
 * page's routes.
 */
#include "web/PageAssets.h"

namespace zok::web {

const std::string& pageHtml() {
    static const std::string html = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>zok-editor bench</title>
<link rel="stylesheet" href="/app.css"><script src="/app.js" defer></script></head>
<body><h1>ZOK EDITOR</h1><div id="grid"></div></body></html>
)html";
    return html;
}

const std::string& pageStyle() {
    static const std::string style = "body { font-family: monospace; }\n";
    return style;
}

const std::string& pageScript() {
    static const std::string script = "'use strict';\n";
    return script;
}

} // namespace zok::web
