// The process's arguments and standard streams. For the main thread, before any other starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The program's name and arguments in UTF-8, which main's own are not on Windows.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A windowed program that was started from a terminal has no standard output until it asks.
void AttachParentConsole();

// Sends standard output and standard error, unbuffered, into a new text file that other programs
// may read meanwhile. When it cannot be made, returns false with the system's reason in `error`
// and leaves the streams where they were (the console, when there is one).
bool RedirectOutput(const std::string& path, std::string& error);

// Where the streams went before the first RedirectOutput: a terminal, a pipe or a file that the
// process was started with. Without one (a windowed program started from the desktop), these two
// do nothing and answer false. Any thread.
//
// Whether there was such a place: a player who started the program from the desktop or a shortcut
// sees nothing of what it writes until its log is open.
bool HasConsole();
// Writes the text there, whether or not the streams still go there. A console shows UTF-8 text as
// its characters, whatever its code page.
bool WriteToConsole(std::string_view text);
// Sends both streams back there, for a log that can no longer be written.
bool ReturnOutputToConsole();

}  // namespace platform
