#pragma once
// The rules every request to the bench server passes before it is served:
// the run's token (a bearer header or the cookie the page was given), a Host
// header naming this server (no DNS rebinding), no foreign Origin on a
// request that changes something (no cross-site requests), and the files a
// request names kept inside the served folder.
#include <filesystem>
#include <optional>
#include <string>

namespace zok::web {

// The cookie the page gets when it is opened with ?token=.
inline constexpr const char* tokenCookie = "zok_token";

// Where the server listens.
struct ListenAddress {
    std::string host = "127.0.0.1";
    int port = 8454;
};

// "HOST:PORT" ("[::1]:8454" for an IPv6 address; ":0" for 127.0.0.1 and a
// free port); none for anything else.
std::optional<ListenAddress> parseListen(const std::string& text);

// 127.0.0.0/8, ::1 and "localhost": only this machine can reach it.
bool isLoopback(const std::string& host);

// The address as a URL's authority: "127.0.0.1:8454", "[::1]:8454".
std::string authorityOf(const std::string& host, int port);

// Compares every byte whatever the first difference, so that the time taken
// tells nothing of how much of a guess was right.
bool sameSecret(const std::string& given, const std::string& secret);

// The token a request carries: "Authorization: Bearer TOKEN", else the
// cookie; empty when neither.
std::string tokenOf(const std::string& authorization, const std::string& cookieHeader);

// The Host header names this server: its listen address or localhost, on its
// port. A server on a wildcard address (0.0.0.0, ::) takes any address
// written as numbers, which no rebound DNS name is.
bool hostAllowed(const std::string& hostHeader, const ListenAddress& listen, int port);

// An Origin header that is absent or names the host the request was sent to.
bool originAllowed(const std::string& originHeader, const std::string& hostHeader);

// GET, HEAD and OPTIONS change nothing.
bool changesSomething(const std::string& method);

// Why a file name was refused, or the path it names inside `folder`: one
// plain name (no folder part, no "..", no NUL), whose real path (every link
// followed) stays inside the folder's, and which, when it is there, is a
// regular file (no device, FIFO or socket).
struct FileInFolder {
    std::filesystem::path path;
    std::string refused; // empty: allowed
};
FileInFolder fileInFolder(const std::filesystem::path& folder, const std::string& name);

} // namespace zok::web
