#include "shell/Program.h"

#include <exception>
#include <stdexcept>

#include "advanced/AdvancedMenu.h"
#include "disk/DiskMenu.h"
#include "editor/EditLoop.h"
#include "image/ImageMemory.h"
#include "shell/TogglePort.h"
#include "link/Transfers.h"
#include "shell/LinkErrorScreen.h"
#include "pages/Panels.h"
#include "core/Fault.h"
#include "core/LinkFault.h"
#include "core/FaultLocations.h"
#include "screen/PageDefaults.h"
#include "screen/Screen.h"
#include "programming/Ports.h"
#include "shell/MainPage.h"

namespace zok {

void startUp(State& state, Platform& platform) {
    Console& console = platform.console;
    state.errorNumber = activity::editing;
    state.driveLetter = "A";
    state.portName = startPort;
    state.keyLabel[keySet::mainPage][10] = otherPortLabel(state.portName);
    console.normalColours();
    console.clearScreen();
    console.clearScreen();
    console.clearScreen();
    initializeImage(state.page);
    setPageDefaults(state);
}

void startWithFile(State& state, const Page& page, const std::string& fileName) {
    state.page = page;
    state.fileName = fileName;
    state.errorNumber = activity::loading;
}

Next runActivity(int key, State& state, Platform& platform) {
    Console& console = platform.console;
    switch (key) {
    case 1: return writeImage(state, platform);
    case 2: return readImage(state, platform);
    case 3: return diskMenu(state, platform);
    case 4: return advancedMenu(state, platform);
    case 5: drawToneGuardPanel(console); return Next::sameCell;
    case 6: drawDigitalGuardPanel(console); return Next::sameCell;
    case 7: drawHelpPanel(console); return Next::sameCell;
    case 8: return Next::exit;
    case 10: togglePort(state, console); return Next::sameCell;
    default: console.beep(); return Next::sameCell;
    }
}

namespace {

// A failure the link found itself becomes the errorNumber the screen shows,
// with its parameter byte or word address. An incomplete answer keeps the
// activity's errorNumber.
void recordLinkFailure(State& state, const LinkFault& fault) {
    switch (fault.failure) {
    case LinkFailure::incompleteAnswer: return;
    case LinkFailure::undefinedParameterByte: state.lastParameterByte = fault.parameterByte; break;
    case LinkFailure::writeNotConfirmed: state.failedWordAddress = fault.wordAddress; break;
    case LinkFailure::interfaceTimeout:
    case LinkFailure::mismatchedBands: break;
    }
    state.errorNumber = errorNumberOf(fault.failure);
}

// The link error screen, shown once per fault.
void showFault(State& state, Platform& platform) {
    try {
        showLinkErrorScreen(state, platform);
    } catch (const Fault&) {
        // A fault while the screen itself is up gets no second handling.
    } catch (const std::exception&) {
        // Nor does anything else the platform throws then.
    }
    state.faultNumber = 0;
}

// The single fault handler, for a numbered fault and for a link failure.
void handleFault(State& state, Platform& platform, const Fault& fault) {
    state.faultNumber = fault.number;
    state.faultLocation = fault.location;
    showFault(state, platform);
}

void handleFault(State& state, Platform& platform, const LinkFault& fault) {
    state.faultNumber = 0;
    recordLinkFailure(state, fault);
    showFault(state, platform);
}

} // namespace

void runEditor(State& state, Platform& platform) {
    Next next = Next::mainPage;
    while (next != Next::exit) {
        try {
            if (next == Next::mainPage) redrawMainPage(state, platform.console);
            int key = editLoop(state, platform.console, next == Next::mainPage);
            next = runActivity(key, state, platform);
        } catch (const Fault& fault) {
            handleFault(state, platform, fault);
            next = Next::mainPage;
        } catch (const LinkFault& fault) {
            handleFault(state, platform, fault);
            next = Next::mainPage;
        } catch (const std::exception&) {
            // Anything the platform throws that no place mapped is still a fault.
            handleFault(state, platform, Fault(faultNumber::illegalFunctionCall, faultAt::unexpected));
            next = Next::mainPage;
        }
    }
    platform.console.normalColours();
    platform.console.clearScreen();
}

} // namespace zok
