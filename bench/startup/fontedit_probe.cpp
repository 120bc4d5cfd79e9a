// The editor's own start-up, ending at its first painted window (both views painted).
#include "bench/startup/first_paint.h"
#include "ui/Unit1.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    return runFontEdit(argc, argv, [](TForm1& form) { new QuitAfterFirstPaint({form.Image1, form.Image2}); });
}
