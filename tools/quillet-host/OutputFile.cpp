#include "OutputFile.h"

namespace TMB
{

OutputFile::OutputFile (const juce::File& targetFile)
    : target (targetFile), temporary (targetFile, juce::TemporaryFile::useHiddenFile)
{
}

const juce::File& OutputFile::getTarget() const noexcept
{
    return target;
}

std::unique_ptr<juce::FileOutputStream> OutputFile::createStream (juce::String& error) const
{
    if (! target.getParentDirectory().isDirectory())
    {
        error = "cannot write " + target.getFullPathName() + ": no such folder";
        return nullptr;
    }

    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (stream->failedToOpen())
    {
        error = "cannot write in " + target.getParentDirectory().getFullPathName() + ": "
              + stream->getStatus().getErrorMessage();
        return nullptr;
    }

    return stream;
}

juce::Result OutputFile::commit()
{
    if (target.isDirectory())
        return juce::Result::fail ("cannot replace " + target.getFullPathName() + ": it is a folder");

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + target.getFullPathName());

    return juce::Result::ok();
}

juce::Result OutputFile::write (const juce::File& target, const juce::MemoryBlock& data)
{
    OutputFile file (target);
    juce::String error;
    auto stream = file.createStream (error);

    if (stream == nullptr)
        return juce::Result::fail (error);

    const auto written = stream->write (data.getData(), data.getSize());
    stream->flush();

    if (! written || stream->getStatus().failed())
        return juce::Result::fail ("cannot write " + target.getFullPathName());

    stream.reset();
    return file.commit();
}

} // namespace TMB
