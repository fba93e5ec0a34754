// The API: pages travel as the JSON radio file; every answer is JSON (a
// download in a file's own format aside), every error {"error": "..."}.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/Fault.h"
#include "formats/FileBytes.h"
#include "formats/JsonFile.h"
#include "formats/RadioFile.h"
#include "programming/Backup.h"
#include "programming/PortListing.h"
#include "programming/Probe.h"
#include "web/Radios.h"
#include "web/Routes.h"

namespace zok::web {

namespace {

nlohmann::json problemJson(const Problem& problem) {
    // The text of problemText goes along as "message", so a client can show a problem without
    // building the sentence from its parts.
    nlohmann::json json = {{"field", problem.field},
                           {"value", problem.value},
                           {"allowed", problem.allowed},
                           {"message", problemText(problem)}};
    // Line numbers count from 1 here; a problem tied to no line has 0 and the key is left out, so
    // a client must test for it.
    if (problem.line > 0) json["line"] = problem.line;
    return json;
}

// {"problems": [...], "warnings": [...]}: the problems and the warnings apart.
nlohmann::json checkJson(const std::vector<Problem>& found) {
    // Both arrays are made up front, so a page without a single problem still gives two empty
    // lists and a client can walk them without asking whether they exist. The handlers add their
    // own keys, such as "notes", "error" or "saved", to this same object.
    nlohmann::json json = {{"problems", nlohmann::json::array()}, {"warnings", nlohmann::json::array()}};
    for (const Problem& problem : found)
        json[problem.warning ? "warnings" : "problems"].push_back(problemJson(problem));
    return json;
}

// The format of ?format= (json when none is named).
std::optional<FileFormat> formatAsked(const httplib::Request& request) {
    // No format at all means JSON, but a name that formatNamed does not know comes back as an
    // empty optional, which the handlers turn into a 400 before they touch the page.
    if (!request.has_param("format")) return FileFormat::json;
    return formatNamed(request.get_param_value("format"));
}

const char* contentTypeOf(FileFormat format) {
    // There is no default label: a format added to FileFormat without a case here is sent as plain
    // text, as text and words are.
    switch (format) {
    case FileFormat::json: return "application/json";
    case FileFormat::image: return "application/octet-stream";
    case FileFormat::csv: return "text/csv; charset=utf-8";
    case FileFormat::text:
    case FileFormat::words: break;
    }
    return "text/plain; charset=utf-8";
}

// A radio file's bytes loaded onto the page being edited (a CSV list's
// channels go onto it); the problems, or the page.
LoadResult loadBody(Served& served, const std::string& bytes, FileFormat format, const std::string& name) {
    LoadOptions options;
    options.baseName = "the page being edited";
    // The page being edited is only the base of the load. The result goes back to the caller, and
    // of the callers putPage alone stores it.
    return loadRadioBytes(bytes, format, name, served.edited.page(), options);
}

void sendPage(httplib::Response& response, const Page& page, FileFormat format, const std::string& name) {
    // The bytes are made in full before the response is touched, so a page that does not fit the
    // format gives a clean 422 with its problems and never half a file.
    Expected<std::string, std::vector<Problem>> bytes = radioFileBytes(page, format, name);
    if (!bytes) {
        nlohmann::json json = checkJson(bytes.error());
        json["error"] = "the page cannot be written in that format";
        sendJson(response, json, 422);
        return;
    }
    response.set_content(*bytes, contentTypeOf(format));
}

// --- the page being edited ---------------------------------------------------

void getPage(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<FileFormat> format = formatAsked(request);
    if (!format) return sendError(response, 400, "the format is one of fil, toml, json, csv or hex");
    sendPage(response, served.edited.page(), *format, "the page");
}

void putPage(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<FileFormat> format = formatAsked(request);
    if (!format) return sendError(response, 400, "the format is one of fil, toml, json, csv or hex");
    // The body is loaded and judged as a whole first; the page being edited changes only in the
    // last step.
    LoadResult loaded = loadBody(served, request.body, *format, "the page");
    nlohmann::json json = checkJson(loaded.problems);
    json["notes"] = loaded.notes;
    // A refused body still gets its full list of problems, warnings and notes, and the page being
    // edited stays as it was.
    if (!loaded.ok()) {
        json["error"] = "the page has problems and was not taken";
        return sendJson(response, json, 422);
    }
    // The name comes from ?name=; without that parameter the page is stored with an empty name, so
    // an earlier name does not carry over.
    served.edited.set(loaded.page, request.has_param("name") ? request.get_param_value("name") : "");
    sendJson(response, json);
}

void postCheck(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<FileFormat> format = formatAsked(request);
    if (!format) return sendError(response, 400, "the format is one of fil, toml, json, csv or hex");
    // The same load as putPage, without the step that stores the page. Problems are the answer
    // asked for here, so they bring neither an "error" key nor a 422.
    LoadResult loaded = loadBody(served, request.body, *format, "the body");
    nlohmann::json json = checkJson(loaded.problems);
    json["notes"] = loaded.notes;
    sendJson(response, json);
}

// --- files of the served folder ------------------------------------------------

void getFiles(Served& served, const httplib::Request&, httplib::Response& response) {
    nlohmann::json list = nlohmann::json::array();
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(served.bench.folder, error)) {
        const std::string name = entry.path().filename().string();
        // Entries whose name has no radio file's extension are passed over, and so are those
        // fileInFolder refuses below. The list therefore offers just names that getFile would also
        // let through these two tests.
        if (!formatOf(name)) continue;
        FileInFolder file = fileInFolder(served.bench.folder, name);
        if (!file.refused.empty()) continue;
        names.push_back(name);
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop runs zero
    // times. This test is what tells that case from an empty folder, whose answer is an empty
    // list.
    if (error) return sendError(response, 500, "the served folder cannot be listed");
    // A directory is walked in no particular order; sorting keeps the list the same from one
    // request to the next.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::error_code sizeError;
        // The file may have gone since the walk above. It then stays in the list with size 0
        // instead of failing the whole answer.
        const auto size = std::filesystem::file_size(served.bench.folder / name, sizeError);
        list.push_back({{"name", name}, {"size", sizeError ? 0 : size}});
    }
    sendJson(response, list);
}

// The file a request names, or the answer already sent.
std::optional<FileInFolder> namedFile(Served& served, const httplib::Request& request, httplib::Response& response) {
    // matches[1] is the part of the path that the route's parentheses caught, the file's name. Any
    // refusal is answered here, so a caller that gets an empty optional must return without
    // writing to the response again.
    FileInFolder file = fileInFolder(served.bench.folder, request.matches[1].str());
    if (!file.refused.empty()) {
        sendError(response, 403, file.refused);
        return std::nullopt;
    }
    // Callers rely on this test: after it, formatOf gives a value for the path and may be
    // dereferenced.
    if (!formatOf(file.path)) {
        sendError(response, 400, "a radio file's name ends in " + knownExtensions());
        return std::nullopt;
    }
    return file;
}

void getFile(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<FileInFolder> file = namedFile(served, request, response);
    if (!file) return;
    Expected<std::string, FileReadFailure> bytes = readFileBytes(file->path, largestRadioFile() + 1);
    if (!bytes) {
        // Only a file that is not there is a 404. Any other failure, such as missing permission,
        // is told as a 403 below.
        if (bytes.error().kind == FileReadFailure::cannotOpen && bytes.error().error == ENOENT)
            return sendError(response, 404, "there is no such file");
        return sendError(response, 403, "the file cannot be read");
    }
    // Cannot be empty: namedFile has already turned away a name without a known format.
    const FileFormat format = *formatOf(file->path);
    // With ?raw the bytes go out as they are stored, without a load or a check, so a file with
    // problems can be fetched this way too. The value of the parameter does not matter.
    if (request.has_param("raw")) {
        response.set_content(*bytes, contentTypeOf(format));
        return;
    }
    // A CSV list holds channels only, so what this answer shows for the rest comes from the page
    // being edited. That page itself is not changed.
    LoadResult loaded = loadBody(served, *bytes, format, file->path.filename().string());
    if (!loaded.ok()) {
        nlohmann::json json = checkJson(loaded.problems);
        json["error"] = "the file has problems";
        return sendJson(response, json, 422);
    }
    // Whatever format the file is in, the page travels as JSON; the file's own extension counts
    // only for ?raw.
    sendPage(response, loaded.page, FileFormat::json, file->path.filename().string());
}

void putFile(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<FileInFolder> file = namedFile(served, request, response);
    if (!file) return;
    // An empty body means: save the page being edited. This is a copy, so a body loaded below
    // replaces it for the saving only and leaves the edited page alone.
    Page page = served.edited.page();
    if (!request.body.empty()) {
        // The body is read as JSON whatever the file is called. A PUT to a .csv name still carries
        // a JSON page.
        LoadResult loaded = loadBody(served, request.body, FileFormat::json, "the body");
        if (!loaded.ok()) {
            nlohmann::json json = checkJson(loaded.problems);
            json["error"] = "the page has problems and was not saved";
            return sendJson(response, json, 422);
        }
        page = loaded.page;
    }
    try {
        std::vector<Problem> problems = saveRadioFile(page, file->path);
        // What saveRadioFile reports goes into the answer in both cases, so warnings reach the
        // client along with "saved".
        nlohmann::json json = checkJson(problems);
        if (anyProblem(problems)) {
            json["error"] = "the page cannot be saved in that format";
            return sendJson(response, json, 422);
        }
        json["saved"] = file->path.filename().string();
        sendJson(response, json);
    } catch (const Fault& fault) {
        sendError(response, 500, "the file could not be saved (fault " + std::to_string(fault.number) + ")");
    }
}

// --- ports and jobs ----------------------------------------------------------------

void getPorts(Served& served, const httplib::Request&, httplib::Response& response) {
    nlohmann::json list = nlohmann::json::array();
    for (const SerialPortInfo& port : served.bench.platform.directory.ports())
        list.push_back(programming::portJson(port));
    sendJson(response, list);
}

// A port a job may open: a character device (a serial line), never a file.
bool serialDevice(const std::string& port) {
    // stat follows links, so a link to a serial line, as found under /dev/serial/by-id, counts as
    // the device it leads to. The path must be absolute, which also keeps it from depending on the
    // server's current directory.
    struct stat status {};
    return !port.empty() && port.front() == '/' && stat(port.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The request's JSON body, or the answer already sent.
std::optional<nlohmann::json> jsonBody(const httplib::Request& request, httplib::Response& response) {
    // The last argument turns exceptions off: text that is no JSON yields a discarded value, which
    // the next test catches. Valid JSON that is a list or a bare number is turned away there as
    // well, because the handlers look up keys in it.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        sendError(response, 400, "the body is a JSON object");
        return std::nullopt;
    }
    return body;
}

std::optional<std::vector<std::string>> portsOf(const Bench& bench, const nlohmann::json& body,
                                                httplib::Response& response) {
    std::vector<std::string> ports;
    // A missing "ports" counts as an empty list and is no error here. Whether a verb needs ports,
    // and how many, is decided in postJob.
    const nlohmann::json& given = body.contains("ports") ? body["ports"] : nlohmann::json::array();
    if (!given.is_array()) {
        sendError(response, 400, "\"ports\" is a list of serial devices");
        return std::nullopt;
    }
    for (const nlohmann::json& port : given) {
        // The type is tested first, since get<std::string>() throws on anything but a string. A
        // Bench that brings its own isSerialDevice replaces the check of the file system
        // altogether; an empty function leaves it to serialDevice.
        const bool device = port.is_string() && (bench.isSerialDevice ? bench.isSerialDevice(port.get<std::string>())
                                                                      : serialDevice(port.get<std::string>()));
        if (!device) {
            sendError(response, 400, "each port is the path of a serial device");
            return std::nullopt;
        }
        // Names are compared as text. The first repeat refuses the whole list, so the order and
        // number of the ports are as the client gave them.
        if (std::find(ports.begin(), ports.end(), port.get<std::string>()) != ports.end()) {
            sendError(response, 400, "each port is named once");
            return std::nullopt;
        }
        ports.push_back(port.get<std::string>());
    }
    return ports;
}

// A folder of the served folder named by `name` (one name, no link), or the answer already sent.
std::optional<std::filesystem::path> folderInFolder(const std::filesystem::path& served, const std::string& name,
                                                    const std::string& option, httplib::Response& response) {
    // The slash test does two jobs: it keeps out "a/b" and "../x", and it keeps out an absolute
    // name, with which the / operator below would drop the served folder and use the name alone.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        sendError(response, 403, "\"" + option + "\" is a folder of the served folder, by its name");
        return std::nullopt;
    }
    const std::filesystem::path folder = served / name;
    std::error_code error;
    // symlink_status looks at the entry itself, so a link is refused even when it leads to a
    // directory. A missing entry or an error gives a status that is no directory either, and ends
    // in the same 403.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        sendError(response, 403, "\"" + option + "\" is no folder of the served folder");
        return std::nullopt;
    }
    return folder;
}

bool sevenDigits(const std::string& text) {
    // The ID stays a text so that its leading zeros survive: "0001234" passes, "1234" is too short
    // and "12345 7" has a character that is no digit.
    return text.size() == 7 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Checks the whole request before anything starts: the verb, the ports, the options one by one,
// then the combinations of them, and last the page. Each refusal answers and returns, so a job
// exists only when every step has passed.
void postJob(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<nlohmann::json> body = jsonBody(request, response);
    if (!body) return;
    JobRequest job;
    // A missing verb becomes an empty text, which the next test refuses like any unknown verb.
    job.verb = body->value("verb", "");
    if (job.verb != "read" && job.verb != "write" && job.verb != "dry-run" && job.verb != "watch")
        return sendError(response, 400, "the verb is read, write, dry-run or watch");
    std::optional<std::vector<std::string>> ports = portsOf(served.bench, *body, response);
    if (!ports) return;
    job.ports = *ports;
    // The number of ports depends on the verb: none for a watch, exactly one for a read, one or
    // more for a write or a dry run.
    if (job.verb == "watch" && !job.ports.empty())
        return sendError(response, 400, "a watch writes the radios as they are plugged in: it names no ports");
    if (job.verb != "watch" && job.ports.empty()) return sendError(response, 400, "a job names at least one port");
    if (job.verb == "read" && job.ports.size() != 1) return sendError(response, 400, "a read names one port");
    const nlohmann::json options = body->value("options", nlohmann::json::object());
    if (!options.is_object()) return sendError(response, 400, "\"options\" is an object");
    // A dry run and a watch count as writing here: they take the same options as a write and need
    // a page without problems.
    const bool writes = job.verb != "read";
    // Every key is checked for its name, its verb and its type before any is used. The value() and
    // get() calls further down depend on this, as they throw on a value of the wrong type. A new
    // option needs its name added here, or it is refused.
    for (const auto& [key, value] : options.items()) {
        const bool flag = key == "keep-id" || key == "write-option-words" || key == "quiet-link" || key == "verify" ||
                          key == "fit-channels" || key == "no-backup";
        const bool text = key == "file" || key == "pace" || key == "id-from" || key == "match" || key == "watch-dir" ||
                          key == "backup";
        const bool watchOnly = key == "match" || key == "watch-dir" || key == "count";
        // Three refusals in one: an unknown key, a watch's key with another verb ("count" with a
        // write), and any key but "pace" with a read ("verify" with a read).
        if ((!flag && !text && key != "count") || (watchOnly && job.verb != "watch") || (key != "pace" && !writes))
            return sendError(response, 400, "\"" + key + "\" is no option of a " + job.verb);
        if (flag && !value.is_boolean()) return sendError(response, 400, "\"" + key + "\" is true or false");
        if (text && !value.is_string()) return sendError(response, 400, "\"" + key + "\" is a text");
        // The type comes first, so get<int>() is reached only by a whole number.
        if (key == "count" && (!value.is_number_integer() || value.get<int>() < 0))
            return sendError(response, 400, "\"count\" is a number of radios, 0 for no end");
    }
    job.write.keepId = options.value("keep-id", false);
    job.write.writeOptionWords = options.value("write-option-words", false);
    job.write.quietLink = options.value("quiet-link", false);
    job.write.verify = options.value("verify", false);
    job.write.fitChannels = options.value("fit-channels", false);
    const bool noBackup = options.value("no-backup", false);
    // Only a "no-backup" that is true conflicts; given as false it may stand beside "backup".
    if (noBackup && options.contains("backup"))
        return sendError(response, 400, "\"backup\" and \"no-backup\" cannot go together");
    if (options.contains("backup")) {
        // A folder of the served folder, as a name: each radio's old programming is kept there.
        std::optional<std::filesystem::path> folder =
            folderInFolder(served.bench.folder, options["backup"].get<std::string>(), "backup", response);
        if (!folder) return;
        job.write.backupFolder = *folder;
    } else if (!noBackup && (job.verb == "write" || job.verb == "watch")) {
        // The user's own folder of backups, as on the command line; a dry run writes nothing and keeps none.
        const std::optional<std::filesystem::path> folder =
            programming::defaultBackupFolder(served.bench.userFolders.dataHome, served.bench.userFolders.home);
        if (!folder)
            return sendError(response, 400,
                             "no folder for the backups: the server was started with neither XDG_DATA_HOME nor "
                             "HOME naming an absolute folder; give \"backup\", or \"no-backup\" to keep none");
        // The folder is made while the request can still be answered with an error, and not first
        // by the job, when a radio may already be connected.
        if (const auto made = programming::makeBackupFolder(*folder); !made)
            return sendError(response, 500, made.error() + ": the folder for the backups cannot be made");
        job.write.backupFolder = *folder;
    }
    // Without "pace" the job keeps the pace that JobRequest starts with. This is the one option
    // that a read takes too.
    const std::string pace = options.value("pace", "");
    if (pace == "fast")
        job.write.pace = programming::Pace::fast;
    else if (pace == "described")
        job.write.pace = programming::Pace::described;
    else if (!pace.empty())
        return sendError(response, 400, "\"pace\" is fast or described");
    job.idFrom = options.value("id-from", "");
    if (!job.idFrom.empty() && !sevenDigits(job.idFrom))
        return sendError(response, 400, "\"id-from\" is an ID of 7 digits, as 0001234");
    // One option takes the ID from the request and the other keeps the radio's own, so a job can
    // follow just one of them.
    if (!job.idFrom.empty() && job.write.keepId)
        return sendError(response, 400, "\"id-from\" and \"keep-id\" cannot go together");
    job.match = options.value("match", "");
    job.count = options.value("count", 0);
    // The watch's usual folders; "watch-dir" replaces both of them and does not add to them.
    job.watchFolders = {"/dev", "/dev/serial/by-id"};
    if (options.contains("watch-dir")) {
        // A folder of the served folder, as a name: the watch opens what appears there.
        std::optional<std::filesystem::path> folder =
            folderInFolder(served.bench.folder, options["watch-dir"].get<std::string>(), "watch-dir", response);
        if (!folder) return;
        job.watchFolders = {folder->string()};
    }
    if (options.contains("file")) {
        FileInFolder file = fileInFolder(served.bench.folder, options["file"].get<std::string>());
        if (!file.refused.empty()) return sendError(response, 403, file.refused);
        // The file is loaded now, before the job starts, so the job gets the page as it is at this
        // moment, and a file with problems is refused here. As with other loads, a CSV list goes
        // onto the page being edited.
        LoadResult loaded = loadRadioFile(file.path, served.edited.page());
        if (!loaded.ok()) {
            nlohmann::json json = checkJson(loaded.problems);
            json["error"] = "the file has problems";
            return sendJson(response, json, 422);
        }
        job.page = loaded.page;
        job.fileName = file.path.filename().string();
        // Compared with an optional: true only for a file in the words format, false for every
        // other one.
        job.wordFile = formatOf(file.path) == FileFormat::words;
    }
    // Without a file the page being edited is what gets written, so it has to pass the check
    // first. A page from a file was judged by its load above, and a read needs none.
    if (writes && !job.page) {
        std::vector<Problem> problems = checkPage(served.edited.page());
        if (anyProblem(problems)) {
            nlohmann::json json = checkJson(problems);
            json["error"] = "the page has problems and is not written";
            return sendJson(response, json, 422);
        }
    }
    // 202, because the job has been started and not finished. The client follows it by this id, at
    // /api/jobs/ID or in the event stream.
    sendJson(response, {{"id", served.jobs.start(job)}}, 202);
}

// Wakes the radio on a port, takes its parameter byte and its ID, and writes nothing.
void postProbe(Served& served, const httplib::Request& request, httplib::Response& response) {
    std::optional<nlohmann::json> body = jsonBody(request, response);
    if (!body) return;
    // The single port is wrapped into a list so that portsOf applies the same checks as for a job.
    // A missing "port" becomes null, which is no string, and is refused with a 400.
    nlohmann::json given = {{"ports", nlohmann::json::array({body->value("port", nlohmann::json())})}};
    std::optional<std::vector<std::string>> ports = portsOf(served.bench, given, response);
    if (!ports) return;
    // The list given had one entry, so a list that came through portsOf has exactly one and
    // front() is there.
    const std::string& port = ports->front();
    const auto probed = probeRadioAt(served.bench, port);
    // A 502 tells that the radio or the link to it failed, as opposed to the 400 for a request
    // that is wrong in itself.
    if (!probed) return sendJson(response, {{"port", port}, {"failure", failureJson(probed.error())}}, 502);
    nlohmann::json words = nlohmann::json::array();
    for (std::uint16_t word : probed->idWords) words.push_back(word);
    // The number of channels follows from the number of words: 16 words mean a two-channel radio,
    // and the other size, 64, a fourteen-channel one.
    sendJson(response, {{"port", port},
                        {"parameter_byte", probed->parameterByte},
                        {"word_count", probed->wordCount},
                        {"channels", probed->wordCount == 16 ? 2 : 14},
                        {"band", programming::bandOfParameter(probed->parameterByte) == Band::vhf ? "VHF" : "UHF"},
                        {"id_words", words},
                        {"id", probed->id}});
}

void getJob(Served& served, const httplib::Request& request, httplib::Response& response) {
    nlohmann::json state = served.jobs.state(request.matches[1].str());
    // A null state stands for an id that no job has. The route lets digits through and nothing
    // else, so other texts never get here.
    if (state.is_null()) return sendError(response, 404, "there is no such job");
    sendJson(response, state);
}

void deleteJob(Served& served, const httplib::Request& request, httplib::Response& response) {
    // stop is false for an unknown job. Otherwise the answer is the job's state, read after the
    // stop was asked for.
    if (!served.jobs.stop(request.matches[1].str())) return sendError(response, 404, "there is no such job");
    sendJson(response, served.jobs.state(request.matches[1].str()));
}

// Every job's progress to every open page; a comment now and then keeps
// the stream open through idle minutes and notices a page that went.
void getEvents(Served& served, const httplib::Request& request, httplib::Response& response) {
    // Without the header the stream starts after event 0. A browser that reconnects sends the id
    // of the last event it saw in Last-Event-ID and goes on from there; a text that is no number
    // reads as 0.
    std::uint64_t after = 0;
    const std::string last = request.get_header_value("Last-Event-ID");
    if (!last.empty()) after = std::strtoull(last.c_str(), nullptr, 10);
    // The provider below is called again and again after this handler has returned, so its
    // position cannot be a local variable. The shared pointer keeps it alive, one for each
    // connection.
    auto cursor = std::make_shared<std::uint64_t>(after);
    EventStream& events = served.events;
    // Asks a proxy in between that knows this header not to hold the stream back, so that events
    // arrive as they happen.
    response.set_header("X-Accel-Buffering", "no");
    response.set_chunked_content_provider("text/event-stream", [&events, cursor](std::size_t, httplib::DataSink& sink) {
        // Returning false ends the connection. Closing is tested again after the call to after(),
        // because the stream may have been closed in the meantime.
        if (events.closed()) return false;
        std::string text;
        for (const Event& event : events.after(*cursor, 15.0)) {
            // The blank line ends an event. The id is what the browser hands back in
            // Last-Event-ID, so it must be the same number that the cursor moves to.
            text += "id: " + std::to_string(event.number) + "\nevent: " + event.type + "\ndata: " + event.data + "\n\n";
            *cursor = event.number;
        }
        // A line that starts with a colon is a comment, which the browser drops. Writing it still
        // shows whether the client is there.
        if (text.empty()) text = ": still here\n\n";
        if (events.closed()) return false;
        return sink.write(text.data(), text.size());
    });
}

} // namespace

// Every handler works on the one Served: its page, jobs, events and Bench are shared by all
// requests. The routes keep a reference to it, so it has to outlive the server's last request.
void addApiRoutes(Served& served) {
    httplib::Server& http = served.http;
    // Turns a plain handler function into the two-argument form that the server calls. The
    // handler's pointer is captured by value, since the parameter is gone once route returns.
    auto route = [&served](void (*handler)(Served&, const httplib::Request&, httplib::Response&)) {
        return [&served, handler](const httplib::Request& request, httplib::Response& response) {
            handler(served, request, response);
        };
    };
    http.Get("/api", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(openApiText(), "application/json");
    });
    http.Get("/api/page", route(getPage));
    http.Put("/api/page", route(putPage));
    http.Post("/api/check", route(postCheck));
    http.Get("/api/files", route(getFiles));
    // The parentheses catch one path segment without a slash, which namedFile reads as matches[1].
    // The bare /api/files does not match and stays with getFiles.
    http.Get(R"(/api/files/([^/]+))", route(getFile));
    http.Put(R"(/api/files/([^/]+))", route(putFile));
    http.Get("/api/ports", route(getPorts));
    http.Post("/api/probe", route(postProbe));
    http.Post("/api/jobs", route(postJob));
    http.Get("/api/jobs", [&served](const httplib::Request&, httplib::Response& response) {
        sendJson(response, served.jobs.list());
    });
    // Digits only, so a path such as /api/jobs/abc matches no route and getJob is not called.
    http.Get(R"(/api/jobs/([0-9]+))", route(getJob));
    http.Delete(R"(/api/jobs/([0-9]+))", route(deleteJob));
    http.Get("/api/events", route(getEvents));
}

} // namespace zok::web
