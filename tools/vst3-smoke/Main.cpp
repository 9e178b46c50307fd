// quillet-vst3-smoke: loads a built Quillet.vst3 bundle the way a VST3 host
// does and checks every step; the same source is built for Linux and Windows.
//
//   quillet-vst3-smoke BUNDLE [--write-reference FILE] [--compare-reference FILE]
//                      [--editor] [--screenshot FILE.png] [--gui-size NAME]
//
// --editor opens the plug-in's editor in a window of this host and checks
// what it shows; --screenshot does that too and saves the window's pixels.
// --gui-size writes the editor's settings file with that window size ("xs"
// to "xxl") first, and checks the editor opens at that size instead.
#include "SmokeHost.h"

#include <cstdio>
#include <cstring>

namespace
{
    void printUsage()
    {
        std::fprintf (stderr, "usage: quillet-vst3-smoke BUNDLE [--write-reference FILE] "
                              "[--compare-reference FILE] [--editor] [--screenshot FILE.png] [--gui-size NAME]\n");
    }
}

int main (int argc, char** argv)
{
    TMB::SmokeHost::Options options;

    for (int i = 1; i < argc; ++i)
    {
        const auto hasValue = i + 1 < argc;

        if (std::strcmp (argv[i], "--write-reference") == 0 && hasValue)
            options.referenceToWrite = argv[++i];
        else if (std::strcmp (argv[i], "--compare-reference") == 0 && hasValue)
            options.referenceToRead = argv[++i];
        else if (std::strcmp (argv[i], "--gui-size") == 0 && hasValue)
        {
            options.openEditor = true;
            options.guiSize = argv[++i];
        }
        else if (std::strcmp (argv[i], "--editor") == 0)
            options.openEditor = true;
        else if (std::strcmp (argv[i], "--screenshot") == 0 && hasValue)
        {
            options.openEditor = true;
            options.screenshot = argv[++i];
        }
        else if (argv[i][0] != '-' && options.bundle.empty())
            options.bundle = argv[i];
        else
        {
            printUsage();
            return 2;
        }
    }

    if (options.bundle.empty())
    {
        printUsage();
        return 2;
    }

    return TMB::SmokeHost (options).run() ? 0 : 1;
}
