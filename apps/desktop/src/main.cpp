// Velocarta's entry point. The window and its commands come with the shell; until then the
// program says plainly what it cannot do yet.
#include <cstdio>

int main() {
    std::puts(
        "Velocarta: the detection and export libraries are being built; the application window, "
        "document review and export are not available yet.");
    return 0;
}
