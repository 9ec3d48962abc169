#include "engine/processor/PluginProcessor.h"
#include "tests/support/HostileStateBlocks.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
constexpr size_t fourMegabytes = 4u << 20;

// One restore of a block into a processor that has a parameter move in its
// undo history, as a host loading a project would do.
void restore (benchmark::State& state, const std::function<std::string()>& make)
{
    const auto block = HostileStateBlocks::wrap (make());
    Tandro_Beta3AudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    state.counters["bytes"] = static_cast<double> (block.getSize());
}
} // namespace

// setStateInformation on hostile blocks of up to a few megabytes: entity bombs
// deep nesting, more than 64 attributes on one element and more than 1024
// distinct names are refused in one pass; the valid-but-odd forms (many
// children, a long value) are restored.
BENCHMARK_CAPTURE (restore, entity_bomb_5_levels, []
                   { return HostileStateBlocks::entityBomb (5); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, nesting_1M, []
                   { return HostileStateBlocks::deepNesting (1000000); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, quoted_nesting_1M, []
                   { return HostileStateBlocks::quotedNesting (1000000); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, many_children_4MB, []
                   { return HostileStateBlocks::manyChildren (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, many_attributes_4MB, []
                   { return HostileStateBlocks::manyAttributes (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, many_attributed_children_4MB, []
                   { return HostileStateBlocks::manyAttributedChildren (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, distinct_tags_4MB, []
                   { return HostileStateBlocks::distinctTags (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, huge_comments_4MB, []
                   { return HostileStateBlocks::hugeComments (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, long_value_4MB, []
                   { return HostileStateBlocks::longValue (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);

namespace
{
// One save of a processor whose tree came from the block, as a host saving a
// project does (on whatever thread it likes).
void save (benchmark::State& state, const std::function<std::string()>& make)
{
    Tandro_Beta3AudioProcessor processor;
    const auto block = HostileStateBlocks::wrap (make());
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    juce::MemoryBlock saved;

    for (auto _ : state)
        processor.getStateInformation (saved);

    state.counters["bytes"] = static_cast<double> (saved.getSize());
}
} // namespace

BENCHMARK_CAPTURE (save, own_state, []
                   { return HostileStateBlocks::declaration + "<Tandro><PARAM id=\"frequency\" value=\"200.0\"/></Tandro>"; })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (save, many_children_4MB, []
                   { return HostileStateBlocks::manyChildren (fourMegabytes); })
    ->Unit (benchmark::kMillisecond);
