#pragma once
// The process's file-creation mask set for one test and given back when it ends, so a test says
// the umask it checks modes under instead of inheriting the one its runner has.
#include <sys/stat.h>

namespace velocarta::fixture {

class MascheraFile {
  public:
    explicit MascheraFile(mode_t maschera) : precedente_(::umask(maschera)) {}
    ~MascheraFile() { ::umask(precedente_); }
    MascheraFile(const MascheraFile&) = delete;
    MascheraFile& operator=(const MascheraFile&) = delete;

  private:
    mode_t precedente_;
};

}  // namespace velocarta::fixture
