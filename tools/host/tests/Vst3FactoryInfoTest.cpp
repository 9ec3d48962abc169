#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

// What a VST3 host shows about the maker comes from the module's factory
// information, read here as a host reads it: through the module's entry
// points, before any plug-in instance exists.
TEST (Vst3FactoryInfo, NamesTheMakerWithItsWebAddressAndEmail)
{
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (TANDRO_VST3_LIBRARY)) << TANDRO_VST3_LIBRARY;

    using ModuleEntry = bool (*) (void*);
    using ModuleExit = bool (*)();
    using GetPluginFactory = Steinberg::IPluginFactory* (*) ();
    const auto entry = reinterpret_cast<ModuleEntry> (module.getFunction ("ModuleEntry"));
    const auto exit = reinterpret_cast<ModuleExit> (module.getFunction ("ModuleExit"));
    const auto getFactory = reinterpret_cast<GetPluginFactory> (module.getFunction ("GetPluginFactory"));
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    ASSERT_TRUE (entry (module.getNativeHandle()));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info;
    EXPECT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Merovane");
    EXPECT_STREQ (info.url, TANDRO_COMPANY_WEBSITE);
    EXPECT_STREQ (info.email, TANDRO_COMPANY_EMAIL);
    // The reserved domain: no address that a user could follow reaches anyone.
    EXPECT_TRUE (juce::String (info.url).startsWith ("https://") && juce::String (info.url).contains ("merovane.example"));
    EXPECT_TRUE (juce::String (info.email).endsWith ("@merovane.example"));

    factory->release();
    EXPECT_TRUE (exit());
}
