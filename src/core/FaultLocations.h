#pragma once
// Every place in the program that raises a fault has its own fixed location
// number, shown on the link error screen after "ERROR IN LINE  :". The numbers
// never change between runs; 0 means that no fault has arisen. Each area of the
// program has its own hundred.

namespace zok::faultAt {

// --- shell and console: 100 to 199 ----------------------------------------
constexpr int unexpected = 100; // a failure no other place claimed

// --- image codec: 200 to 299 ----------------------------------------------

// --- editor: 300 to 399 ------------------------------------------------------

// --- radio link: 400 to 499 ----------------------------------------------------
constexpr int serialUnknownPort = 401;      // a port name other than "COM1:" and "COM2:"
constexpr int serialOpen = 402;             // the device cannot be opened
constexpr int serialBusy = 403;             // another program holds the port
constexpr int serialSetup = 404;            // the device refuses the line settings
constexpr int serialDsrAtOpen = 405;        // DSR not on within 10 s of opening
constexpr int serialDsrBeforeSend = 406;    // DSR not on within 1 s of an output
constexpr int serialWrite = 407;            // sending failed
constexpr int serialWriteStalled = 408;     // the output buffer took nothing for 1 s
constexpr int serialWaiting = 409;          // counting the waiting bytes failed
constexpr int serialRead = 410;             // reading failed
constexpr int serialReceiveError = 411;     // a byte came with overrun, parity, framing or break
constexpr int serialBufferOverflow = 412;   // the input buffer overflowed
constexpr int serialNotTerminal = 413;      // the device is no serial line
constexpr int serialExclusive = 414;        // the port cannot be made exclusive
constexpr int serialSettings = 415;         // the line settings cannot be read
constexpr int serialPoll = 416;             // waiting for a byte failed
constexpr int serialHangUp = 417;           // the device went away while a byte was awaited
constexpr int serialOwnTerminal = 418;      // the device is the terminal the editor runs on
constexpr int serialFlush = 419;            // the input before the connection cannot be discarded
constexpr int serialModemLines = 420;       // RTS and DTR cannot be set

// --- disk files: 500 to 599 -----------------------------------------------------
constexpr int saveBadName = 501;        // SAVE: the typed name is no file name
constexpr int saveDriveNotReady = 502;  // SAVE: the drive is unmapped or its directory is gone
constexpr int saveNameTaken = 503;      // SAVE: a directory or a read-only file holds the name
constexpr int imageFileCreate = 504;    // SAVE: the new file cannot be created
constexpr int imageFileWrite = 505;     // SAVE: writing the 454 bytes failed
constexpr int imageFileFlush = 506;     // SAVE: flushing the new file failed
constexpr int imageFileReplace = 507;   // SAVE: the new file cannot take the old one's place
constexpr int saveLinkOutside = 508;    // SAVE: the name is a link that leads out of the drive's directory
constexpr int imageFileMode = 509;      // SAVE: the new file cannot take the old one's permission bits
constexpr int imageFileShort = 510;     // LOAD: the file ends before byte 454
constexpr int imageFileRead = 511;      // LOAD: reading the open file failed
constexpr int imageFileOwner = 520;     // SAVE: the new file cannot take the old one's owner and group
constexpr int imageFileSyncDirectory = 521;   // SAVE: the new name cannot be brought onto the disk
constexpr int imageFileInPlaceOpen = 522;     // SAVE in place: the old file cannot be opened for writing
constexpr int imageFileInPlaceBackup = 523;   // SAVE in place: the old bytes cannot be read for putting back
constexpr int imageFileInPlaceWrite = 524;    // SAVE in place: writing the new bytes over the old failed
constexpr int imageFileInPlaceFlush = 525;    // SAVE in place: flushing the file failed
constexpr int saveNameLookup = 526;           // SAVE: what the name holds cannot be looked up
constexpr int saveLinkTarget = 527;           // SAVE: the file a link leads to cannot be looked up
constexpr int imageFileInPlaceStatus = 528;   // SAVE in place: the opened file cannot be looked at
constexpr int imageFileInPlaceTruncate = 529; // SAVE in place: the file cannot be cut to its new length
constexpr int imageFileInPlaceSeek = 530;     // SAVE in place: the file's start cannot be sought
constexpr int imageFileInPlaceClose = 531;    // SAVE in place: closing the file failed
constexpr int imageFileOwnerStatus = 532;     // SAVE: the new file's owner cannot be read
constexpr int imageFileClose = 533;           // SAVE: closing the new file failed

// --- advanced programming and printer: 600 to 699 ------------------------------
constexpr int printerFileOpen = 601;     // the printer file cannot be opened for appending
constexpr int printerFileWrite = 602;    // a printed line cannot be written to the printer file
constexpr int printerFileClose = 603;    // the printer file cannot be closed
constexpr int printerFileTimeout = 604;  // the printer device took nothing for the whole time limit
constexpr int printerCommandStart = 611; // no pipe or no process for the printer command
constexpr int printerCommandWrite = 612; // the printer command no longer takes the printout
constexpr int printerCommandStatus = 613; // the printer command ended with a failure
constexpr int printerCommandTimeout = 614; // the printer command neither took the printout nor ended
constexpr int printerCommandUnread = 615;  // the printer command ended with part of the printout unread
constexpr int printerCommandNonBlocking = 616; // the pipe to the printer command cannot be made non-blocking

} // namespace zok::faultAt
