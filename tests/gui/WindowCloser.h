#pragma once

namespace TMB::test
{

/**
    What a window manager's close button does: it asks a window to close by
    sending it WM_DELETE_WINDOW, and the application decides (a JUCE window
    calls its closeButtonPressed()).

    A desktop's window manager defines the two atoms of that request long
    before any application starts. JUCE looks them up at its start only if
    they exist, so on a bare X server defineAtoms() must run first, or no
    JUCE window there can be asked to close. The test servers never reset,
    so the atoms stay defined for the server's life.
*/
class WindowCloser
{
public:
    /** Defines WM_PROTOCOLS and WM_DELETE_WINDOW on the display named by $DISPLAY; false without a display. */
    static bool defineAtoms();

    /** Asks the top-level window `window` to close; false without a display. */
    static bool requestClose (unsigned long window);
};

} // namespace TMB::test
