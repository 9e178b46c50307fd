#pragma once

#include "Picture.h"
#include "SmokeReport.h"

#include <vector>

namespace TMB
{

/**
    What a picture of Quillet's editor window must show: the face with its
    bottom bar, knobs and Power toggle drawn, not a blank or background-only
    window. The places are the editor's own layout at a desktop scale of 1.
*/
class EditorFace
{
public:
    static constexpr int width = 800;
    static constexpr int height = 429;

    static constexpr Picture::Area powerToggle { 213, 46, 52, 56 };
    static constexpr Picture::Area led { 213, 208, 44, 44 };
    static constexpr Picture::Area programSelector { 300, 401, 120, 20 };

    /** Checks the face with Power on. */
    static void checkPowerOn (const Picture& face, SmokeReport& report);

    /** Checks that switching Power off changed only the Power toggle, now unlit, and the LED. */
    static void checkPowerOff (const Picture& face, const Picture& withPowerOn, SmokeReport& report);

    /** The places whose pixels may differ between two correct pictures: the LED follows the meter, and the program selector's text is drawn with the platform's fonts. */
    static std::vector<Picture::Area> getVaryingAreas();

private:
    static size_t countLitOrange (const Picture& face, Picture::Area area);
};

} // namespace TMB
