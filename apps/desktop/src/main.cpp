// Velocarta's entry point. Until the desktop shell is built, the start-up runs without a window
// and says so.
#include "avvio/app_main.hpp"
#include "avvio/headless_launcher.hpp"

int main(int argc, char** argv) {
    velocarta::avvio::HeadlessLauncher launcher;
    return velocarta::avvio::app_main(velocarta::avvio::process_arguments(argc, argv), launcher);
}
