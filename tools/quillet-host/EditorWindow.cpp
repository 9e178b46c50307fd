/*
 * Wraps a plug-in's editor in a window of the editor's size, passes the close button on to a
 * callback and reports where the editor lies on the screen.
 */
#include "EditorWindow.h"

namespace TMB
{

EditorWindow::EditorWindow (const juce::String& title, std::unique_ptr<juce::AudioProcessorEditor> editor,
                            std::function<void()> onCloseButton)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton),
      onClose (std::move (onCloseButton))
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);

    // The size has to be read first, since release() below leaves the pointer null and the window
    // owning the editor.
    const auto width = editor->getWidth();
    const auto height = editor->getHeight();
    setContentOwned (editor.release(), true);
    centreWithSize (width, height);
    setVisible (true);
    toFront (true);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

juce::Rectangle<int> EditorWindow::getEditorScreenArea() const
{
    const auto* editor = getContentComponent();

    if (editor == nullptr)
        return {};

    // JUCE's screen bounds are in logical units, which differ from physical pixels on a scaled
    // display.
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (editor->getScreenBounds());
}

} // namespace TMB
