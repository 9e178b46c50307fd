#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace TMB
{

/**
    A desktop window that shows a hosted plug-in's editor and nothing else:
    the window takes the editor's size and follows it when the plug-in
    resizes its view. The title bar is the system's, so the window's content
    is the editor alone.
*/
class EditorWindow : public juce::DocumentWindow
{
public:
    EditorWindow (const juce::String& title, std::unique_ptr<juce::AudioProcessorEditor> editor,
                  std::function<void()> onCloseButton);
    ~EditorWindow() override;

    void closeButtonPressed() override;

    /** The editor's area on the screen, in the display's physical pixels. */
    juce::Rectangle<int> getEditorScreenArea() const;

private:
    std::function<void()> onClose;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

} // namespace TMB
