// ports: the serial devices of the machine, and what answers on them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <optional>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Link.h"
#include "core/Printable.h"
#include "programming/PortListing.h"
#include "programming/Probe.h"

namespace zok::cli {

namespace {

// Lists the machine's serial devices, or probes chosen ones for a radio, depending on the options
// that declare binds into invocation.ports. A listing goes from the platform's directory straight
// to portLine or portJson. A probe first gathers distinct devices, hands them together to
// probeRadios, then reports each outcome in the order gathered. In text form answers go to
// standard output and failures to standard error, while JSON holds both in one array. The exit
// status is settled after the output is written.
void declare(OptionDeclarations& ports, Invocation& invocation) {
    ports.option("--format", invocation.ports.format, "text (a line each) or json (default text)")
        .oneOf({"text", "json"})
        .typeName("FORMAT");
    ports
        .option("--probe", invocation.ports.probe,
                "wake the radio on each PORT and read its band, channels and ID (nothing is written)")
        .typeName("PORT");
    ports.flag("--probe-usb", invocation.ports.probeUsb, "probe every USB serial adapter (never a built-in port)")
        .noValue();
    addRunOptions(ports, invocation);
}

// No combination is refused: --format serves both the listing and the probe, and --probe may be
// given together with --probe-usb.
std::string conflicts(const Invocation&, bool) { return ""; }

// Two holders read "a (process 812), b (process 900)". No holders give an empty text, so portLine
// asks for emptiness first and says "free" instead.
std::string holdersText(const std::vector<DeviceHolder>& holders) {
    std::string who;
    for (const DeviceHolder& holder : holders)
        who += (who.empty() ? "" : ", ") + outside(holder.program) + " (process " + std::to_string(holder.pid) + ")";
    return who;
}

std::string quoted(const std::string& text) { return "\"" + printableQuoted(text) + "\""; }

// "/dev/ttyUSB0 = /dev/serial/by-id/...: USB 0403:6001 "FTDI" "FT232R USB UART" serial "A1", driver
// ftdi_sio; root:dialout crw-rw----, you may open it; free".
std::string portLine(const SerialPortInfo& port) {
    std::string line = outside(port.device);
    if (!port.byId.empty()) line += " = " + outside(port.byId);
    line += ":";
    // The USB part closes with a comma because the driver follows in either case: "USB 0403:6001,
    // driver ftdi_sio" for an adapter, plain "driver ..." for other ports.
    if (port.usb) {
        line += " USB " + outside(port.vendorId) + ":" + outside(port.productId);
        if (!port.manufacturer.empty()) line += " " + quoted(port.manufacturer);
        if (!port.product.empty()) line += " " + quoted(port.product);
        if (!port.serial.empty()) line += " serial " + quoted(port.serial);
        line += ",";
    }
    line += " driver " + (port.driver.empty() ? std::string("unknown") : outside(port.driver));
    // An empty owner drops the owner, group and mode together. The access clause below starts with
    // its own comma, so the line still reads on from the driver.
    if (!port.owner.empty()) line += "; " + outside(port.owner) + ":" + outside(port.group) + " " + modeText(port.mode);
    line += port.mayOpen ? ", you may open it" : ", you may not open it: " + programming::accessFix(port);
    line += port.holders.empty() ? "; free" : "; in use by " + holdersText(port.holders);
    return line;
}

int listPorts(const Invocation& invocation, const Platform& platform, Run& run) {
    const std::vector<SerialPortInfo> ports = platform.directory.ports();
    if (invocation.ports.format == "json") {
        nlohmann::json list = nlohmann::json::array();
        for (const SerialPortInfo& port : ports) list.push_back(programming::portJson(port));
        // Outside texts may be any bytes; they are escaped rather than refused.
        run.out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else {
        for (const SerialPortInfo& port : ports) run.out << portLine(port) << "\n";
    }
    // A failed write outranks the hint below. The hint goes to standard error, so an empty JSON
    // listing is still a plain [] on standard output, and finding no ports still counts as
    // success.
    if (const int status = outputWritten(run); status != exitDone) return status;
    if (ports.empty() && !invocation.quiet)
        run.err << message("this machine shows no serial devices - is the cable's adapter plugged in?");
    return exitDone;
}

// --- probe ----------------------------------------------------------------------

struct Probe {
    std::string device;
    // Empty only while the devices are being gathered. probePorts fills it for each entry before
    // reporting, and both the report loop and probeJson dereference it unchecked.
    std::optional<programming::ProbeOutcome> outcome;
};

// What a probe that came to nothing says, without the device.
std::string failedText(const programming::Failure& failure, const Platform& platform) {
    // A stop is told by the signal that caused it, so it is separated before the general failure
    // wording.
    if (failure.kind == programming::FailureKind::stopped) return stoppedText(platform);
    return failureText(failure, TransferContext{});
}

// "VHF, 14 channels, ID 0001234".
std::string answerText(const programming::ProbeResult& answer) {
    // The one parameter byte yields both the band and the channel count; a band other than VHF is
    // shown as UHF.
    const int p = answer.parameterByte;
    return std::string(programming::bandOfParameter(p) == Band::vhf ? "VHF" : "UHF") + ", " +
           std::to_string(programming::channelsOfParameter(p)) + " channels, " +
           (answer.id.empty() ? "no ID" : "ID " + answer.id);
}

// "port" and "answered" are present in both cases; the remaining keys depend on the outcome,
// either the radio's data or "failure". A missing ID stays an empty string here, where the text
// form says "no ID".
nlohmann::json probeJson(const Probe& probe, const Platform& platform) {
    const programming::ProbeOutcome& outcome = *probe.outcome;
    nlohmann::json json = {{"port", probe.device}, {"answered", outcome.hasValue()}};
    if (outcome) {
        const int p = outcome->parameterByte;
        json["parameter_byte"] = p;
        json["band"] = programming::bandOfParameter(p) == Band::vhf ? "VHF" : "UHF";
        json["channels"] = programming::channelsOfParameter(p);
        json["id"] = outcome->id;
    } else {
        json["failure"] = failedText(outcome.error(), platform);
    }
    return json;
}

int probePorts(const Invocation& invocation, const Platform& platform, Run& run) {
    const PortsArgs& args = invocation.ports;
    std::vector<Probe> probes;
    // Keeps the first mention of a device and drops repeats, so a port both named with --probe and
    // found by --probe-usb is probed and reported once.
    auto add = [&probes](const std::string& device) {
        if (std::none_of(probes.begin(), probes.end(), [&](const Probe& p) { return p.device == device; }))
            probes.push_back({device, std::nullopt});
    };
    // Names are turned into devices before they are compared, so COM1: and the device behind it
    // count as one.
    for (const std::string& port : args.probe) add(deviceOf(port, invocation.options));
    if (args.probeUsb) {
        bool any = false;
        for (const SerialPortInfo& port : platform.directory.ports())
            if (port.usb) {
                add(port.device);
                any = true;
            }
        // This does not end the run: ports named with --probe are still probed.
        if (!any) run.err << message("no USB serial adapter is plugged in");
    }
    // Reached when --probe-usb found no adapter and --probe named nothing. Nothing is printed on
    // standard output then, in JSON form either.
    if (probes.empty()) return exitFailed;

    std::vector<std::string> devices;
    for (const Probe& probe : probes) devices.push_back(probe.device);
    std::vector<programming::ProbeOutcome> outcomes =
        programming::probeRadios(programming::stationOf(platform, run.pacing), devices);
    // Outcomes are matched to probes by position, so devices must keep the order of probes and
    // probeRadios must give one outcome per device.
    for (std::size_t at = 0; at < probes.size(); ++at) probes[at].outcome = std::move(outcomes[at]);

    bool all = true;
    nlohmann::json list = nlohmann::json::array();
    for (const Probe& probe : probes) {
        const programming::ProbeOutcome& outcome = *probe.outcome;
        // One radio that does not answer makes the whole run fail at the end, but the others are
        // still reported.
        all = all && outcome.hasValue();
        if (args.format == "json") {
            list.push_back(probeJson(probe, platform));
            continue;
        }
        if (outcome)
            run.out << outside(probe.device) << ": " << answerText(*outcome) << "\n";
        else
            run.err << message(outside(probe.device) + ": " + failedText(outcome.error(), platform));
    }
    // Written once after the loop so that the output is a single JSON document. Without the
    // replace handler, dump would throw on bytes that are not valid UTF-8.
    if (args.format == "json") run.out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    const int written = outputWritten(run);
    // The output is written first, so results gathered before a stop are still shown. A stop then
    // outranks a write failure, which outranks a radio that did not answer.
    if (platform.stop.requested()) return stoppedStatus(platform);
    if (written != exitDone) return written;
    return all ? exitDone : exitFailed;
}

} // namespace

int portsCommand(const Invocation& invocation, const Platform& platform, Run& run) {
    // Either probe option alone selects probing; --probe-usb needs no named port.
    if (invocation.ports.probe.empty() && !invocation.ports.probeUsb) return listPorts(invocation, platform, run);
    return probePorts(invocation, platform, run);
}

// A const object at namespace scope has internal linkage by default. Declaring it extern first
// lets other source files refer to the entry.
extern const CommandEntry portsEntry;
const CommandEntry portsEntry{"ports", "list the serial devices (opening none), or probe named ones for a radio",
                              declare, conflicts, portsCommand};

} // namespace zok::cli
