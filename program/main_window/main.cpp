// vard99: the practice workstation's main program.
#include <filesystem>
#include <system_error>

#include "main_window/program_parts.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/event_guard.h"
#include "shell/vard_application.h"

int main(int argc, char** argv) {
  // First, because the configuration unit already shows messages.
  vard99::GuardedApplication app(argc, argv);
  // The library and the program write their hand-over files by bare name: into the home.
  std::error_code ec;
  std::filesystem::current_path(platform::homeFolder(), ec);
  // The program object first: its balance reading thread exists before the configuration.
  vard99::VardApplication program(vard99::Config(), vard99::ProgramParts());
  vard99::InitializeConfiguration();
  return program.Run();
}
