// The dbutil program. For now it reports the client engine's version; the main window and
// the command runner come with the utility itself.
#include <cstdio>
#include <string>

#include "client_engine.h"

int main() {
  uint32_t major = 0;
  uint32_t minor = 0;
  char letter = ' ';
  char description[128];
  uint16_t length = sizeof description;
  if (AdsGetVersion(&major, &minor, &letter, description, &length) != ADS_OK) {
    std::fprintf(stderr, "dbutil: cannot read the client engine's version\n");
    return 1;
  }
  const std::string version = std::to_string(major) + "." + (minor < 10 ? "0" : "") +
                              std::to_string(minor) + (letter == ' ' ? "" : std::string(1, letter));
  std::printf("dbutil: client engine %s (%s)\n", version.c_str(), description);
  return 0;
}
