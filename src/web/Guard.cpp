/*
 * Decides from plain strings whether a request may be served: where the server listens, which
 * token a request carries, whether its Host and Origin fit, and which file a name means. The
 * functions share no state. parseListen() and hostAllowed() both take addresses apart with
 * splitAuthority(), and their results meet when a Host is compared with the listening address.
 */
#include "web/Guard.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <system_error>

namespace zok::web {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole text has to be digits in range: "80x" stops early, "" fails to parse, and "-1" and
// "65536" fall outside the limits.
std::optional<int> portNumber(const std::string& text) {
    int port = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
    return port;
}

// "host:port" or "[v6]:port" split; the port is empty when there is none.
bool splitAuthority(const std::string& text, std::string& host, std::string& port) {
    if (!text.empty() && text.front() == '[') {
        // "[::1]:8080" gives host "::1" and port "8080"; the colons inside the brackets are never
        // taken for the port's.
        std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        std::string rest = text.substr(close + 1);
        if (rest.empty()) {
            port.clear();
            return true;
        }
        if (rest.front() != ':') return false;
        port = rest.substr(1);
        return true;
    }
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        host = text;
        port.clear();
        return true;
    }
    if (text.find(':') != colon) return false; // a bare IPv6 address needs its brackets
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    return true;
}

bool numericAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

bool wildcard(const std::string& host) { return host == "0.0.0.0" || host == "::"; }

} // namespace

std::optional<ListenAddress> parseListen(const std::string& text) {
    std::string host;
    std::string port;
    if (!splitAuthority(text, host, port) || port.empty()) return std::nullopt;
    std::optional<int> number = portNumber(port);
    if (!number) return std::nullopt;
    if (host.empty()) host = "127.0.0.1";
    if (lower(host) != "localhost" && !numericAddress(host)) return std::nullopt;
    return ListenAddress{lower(host), *number};
}

bool isLoopback(const std::string& host) {
    if (lower(host) == "localhost" || host == "::1") return true;
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

std::string authorityOf(const std::string& host, int port) {
    std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return shown + ":" + std::to_string(port);
}

bool sameSecret(const std::string& given, const std::string& secret) {
    // The length of a token is no secret: it is the same on every run.
    if (given.size() != secret.size() || secret.empty()) return false;
    // Differences of all bytes are gathered without an early exit, so the time taken does not tell
    // where the first wrong byte is. volatile keeps the compiler from shortening the loop.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < secret.size(); ++i)
        difference = static_cast<unsigned char>(difference | (given[i] ^ secret[i]));
    return difference == 0;
}

// A bearer header wins over the cookie, even when nothing follows the word "bearer".
std::string tokenOf(const std::string& authorization, const std::string& cookieHeader) {
    const std::string bearer = "bearer ";
    if (lower(authorization.substr(0, bearer.size())) == bearer) return trimmed(authorization.substr(bearer.size()));
    std::size_t at = 0;
    while (at <= cookieHeader.size()) {
        std::size_t end = cookieHeader.find(';', at);
        if (end == std::string::npos) end = cookieHeader.size();
        std::string pair = trimmed(cookieHeader.substr(at, end - at));
        std::size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == tokenCookie) return pair.substr(equals + 1);
        // After the last pair this steps past the header's size, which ends the loop.
        at = end + 1;
    }
    return "";
}

// A foreign domain name that resolves to this machine still arrives as that name in Host, and is
// refused here.
bool hostAllowed(const std::string& hostHeader, const ListenAddress& listen, int port) {
    std::string host;
    std::string portText;
    if (!splitAuthority(trimmed(hostHeader), host, portText)) return false;
    host = lower(host);
    // A browser leaves out port 80 only; any other port is named.
    const std::optional<int> named = portText.empty() ? std::optional<int>(80) : portNumber(portText);
    if (!named || *named != port) return false;
    if (host == "localhost" || host == listen.host) return true;
    // Listening on every interface leaves no single address to compare with, so any numeric one
    // passes, but names other than localhost do not.
    if (wildcard(listen.host)) return numericAddress(host);
    return false;
}

// This shows only that the two headers agree, so Host must also pass hostAllowed(). An Origin of
// "null" or with https never matches.
bool originAllowed(const std::string& originHeader, const std::string& hostHeader) {
    if (originHeader.empty()) return true; // not sent from a page: curl, a script
    return lower(originHeader) == "http://" + lower(trimmed(hostHeader));
}

bool changesSomething(const std::string& method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

FileInFolder fileInFolder(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    FileInFolder result;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        result.refused = "a file name is one name in the served folder, with no folder part";
        return result;
    }
    std::error_code error;
    // The root is resolved first, so that the parent comparison below holds even when the folder
    // itself is reached through a link.
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        result.refused = "the served folder cannot be reached";
        return result;
    }
    const fs::path path = root / name;
    // The path is set before the remaining checks, so callers must look at refused before using
    // it.
    result.path = path;
    struct stat own {};
    // lstat sees the link itself; with stat, a dangling link would pass for a new file.
    if (lstat(path.c_str(), &own) != 0) return result; // not there yet: a new file in the folder
    const fs::path real = fs::canonical(path, error);
    if (error) {
        result.refused = "the file is a link to nothing";
        return result;
    }
    // A link to another file directly in the folder passes; one into a subfolder does not.
    if (real.parent_path() != root) {
        result.refused = "the file is a link out of the served folder";
        return result;
    }
    struct stat target {};
    if (stat(real.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
        result.refused = "the file is no regular file";
        return result;
    }
    return result;
}

} // namespace zok::web
