// The API as an OpenAPI description, served at /api.
#include "web/Routes.h"

namespace zok::web {

// The text is written by hand and nothing ties it to the code, so a change to a route, a job
// option or an answer has to be made here too. Some names must agree with the rest of the server:
// the cookie zok_token is tokenCookie, the four verbs are those of JobRequest, and the events job
// and radio are the names Job publishes under. Options are spelled as a request spells them, with
// hyphens: keep-id here is the field keepId in WriteChoices.
const std::string& openApiText() {
    // The raw string ends only at a closing parenthesis followed by json and a quote, so quotes
    // and parentheses inside need no escape. To the compiler it is plain text: a lost comma, or a
    // $ref to a name that is not under schemas, still builds and shows only when a tool reads it.
    // The two entries of security are alternatives, either being enough; both schemes in one entry
    // would ask for both. Starting a job answers 202, not 200, because JobBoard::start returns
    // while the work goes on; the id it gives is the one /api/jobs/{id} takes.
    static const std::string text = R"json({
  "openapi": "3.0.3",
  "info": {"title": "zok-editor bench", "version": "1.2",
           "description": "Every request needs the run's token: Authorization: Bearer TOKEN, or the cookie the page gets when opened with ?token=. Pages travel as the JSON radio file."},
  "components": {"securitySchemes": {"token": {"type": "http", "scheme": "bearer"},
                                     "cookie": {"type": "apiKey", "in": "cookie", "name": "zok_token"}},
                 "schemas": {"Error": {"type": "object", "properties": {"error": {"type": "string"}}},
                             "Check": {"type": "object", "properties": {
                               "problems": {"type": "array", "items": {"$ref": "#/components/schemas/Problem"}},
                               "warnings": {"type": "array", "items": {"$ref": "#/components/schemas/Problem"}},
                               "notes": {"type": "array", "items": {"type": "string"}}}},
                             "Problem": {"type": "object", "properties": {
                               "field": {"type": "string"}, "value": {"type": "string"}, "allowed": {"type": "string"},
                               "message": {"type": "string"}, "line": {"type": "integer"}}},
                             "Job": {"type": "object", "properties": {
                               "verb": {"type": "string", "enum": ["read", "write", "dry-run", "watch"]},
                               "ports": {"type": "array", "items": {"type": "string"}},
                               "options": {"type": "object", "description": "keep-id, write-option-words, quiet-link, verify, fit-channels, no-backup (true or false); file, backup (names in the served folder), pace (fast or described), id-from (7 digits); a watch: watch-dir, match, count. A write or a watch keeps each radio's old programming in $XDG_DATA_HOME/zok-editor/backups (else ~/.local/share/zok-editor/backups) unless backup names another folder or no-backup is true"}}}}},
  "security": [{"token": []}, {"cookie": []}],
  "paths": {
    "/api/page": {
      "get": {"summary": "The page being edited, as the JSON radio file (?format=fil|toml|json|csv|hex for another)",
              "responses": {"200": {"description": "the page"}}},
      "put": {"summary": "Replace the page being edited (body: a radio file in ?format=, json by default); a page with problems is refused with them, warnings are returned",
              "responses": {"200": {"description": "taken", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Check"}}}},
                            "422": {"description": "refused, with the problems"}}}},
    "/api/check": {
      "post": {"summary": "Check a radio file in ?format= (body: the file) by the editor's rules",
               "responses": {"200": {"description": "the problems and warnings", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Check"}}}}}}},
    "/api/files": {"get": {"summary": "The radio files of the served folder", "responses": {"200": {"description": "[{name, size}]"}}}},
    "/api/files/{name}": {
      "parameters": [{"name": "name", "in": "path", "required": true, "schema": {"type": "string"}}],
      "get": {"summary": "A file as the JSON radio file (?raw=1: its own bytes)", "responses": {"200": {"description": "the page"}, "403": {"description": "outside the folder, a link out, no regular file"}, "422": {"description": "the file's problems"}}},
      "put": {"summary": "Save the page being edited (or the JSON radio file in the body) in the format of the name's extension, atomically", "responses": {"200": {"description": "saved"}, "422": {"description": "problems"}}}},
    "/api/ports": {"get": {"summary": "The serial ports, with their holders and the permission advice", "responses": {"200": {"description": "the ports"}}}},
    "/api/probe": {"post": {"summary": "Wake the radio on {port}, take its parameter byte and ID words, write nothing",
                            "responses": {"200": {"description": "{port, parameter_byte, word_count, channels, band, id_words, id}"}, "400": {"description": "no serial device"}, "502": {"description": "{port, failure}: the radio did not answer"}}}},
    "/api/jobs": {
      "get": {"summary": "Every job", "responses": {"200": {"description": "the jobs"}}},
      "post": {"summary": "Start a job; the request itself is the confirmation",
               "requestBody": {"content": {"application/json": {"schema": {"$ref": "#/components/schemas/Job"}}}},
               "responses": {"202": {"description": "{id}"}, "400": {"description": "a wrong request"}, "422": {"description": "the page's problems"}}}},
    "/api/jobs/{id}": {
      "parameters": [{"name": "id", "in": "path", "required": true, "schema": {"type": "string"}}],
      "get": {"summary": "A job's state and each radio's result", "responses": {"200": {"description": "the job"}, "404": {"description": "no such job"}}},
      "delete": {"summary": "Stop the job, as Ctrl-C stops a command", "responses": {"200": {"description": "stopping"}}}},
    "/api/events": {"get": {"summary": "Server-Sent Events of every job's progress: events job and radio",
                            "responses": {"200": {"description": "text/event-stream"}}}}
  }
}
)json";
    // Built on the first call and kept until the program ends. The language guards that first
    // call, so requests on several threads may come together, and each gets a reference to the
    // same string with no copy made here.
    return text;
}

} // namespace zok::web
