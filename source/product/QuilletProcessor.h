#pragma once

#include "BaseProcessor.h"

namespace TMB
{

/** The product: ten parameters, four factory programs and the drum enhancer. */
class QuilletProcessor : public BaseProcessor
{
public:
    QuilletProcessor();
    ~QuilletProcessor() override;

    void createParameters() override;
    void createPrograms() override;

    juce::AudioProcessorEditor* createEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilletProcessor)
};

} // namespace TMB
