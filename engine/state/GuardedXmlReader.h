#pragma once

#include <juce_core/juce_core.h>

/** The one XML reader for text that comes from outside: saved host state and
    preset files.

    The framework's reader expands entity declarations without limit, recurses
    once per nesting level and accepts a document whose root is never closed.
    Our own writers produce none of that, so before handing the text to the
    framework this reader checks, in one linear pass, that the text has the
    strict form our writers produce, widened by what a user may write by hand:
    an optional XML declaration, an optional document type that only names
    the root, comments outside tags (after the declaration), one root element, elements whose
    attributes are all name="value" (either quote, no raw '<' in a value), text
    without other markup, references only in their complete forms ("&name;",
    "&#digits;", "&#xhex;"), and closing tags that match.
    It refuses in particular:
    - any markup or entity declaration, a document type with an internal
      subset ("[...]"), a CDATA section, an unterminated comment, and any
      processing instruction but the leading declaration,
    - nesting deeper than maxDepth elements (the root counts as 1, and an
      element counts the same whether written <a/> or <a></a>),
    - an element or attribute name that is not ASCII or does not start with
      a letter, "_" or ":" (the framework asserts on those),
    - more than 64 attributes on one element, or more than 1024 distinct
      tag and attribute names in all (the framework's name pool and trees
      take time quadratic in their number),
    - a document whose root element is not closed, or with a second root or
      anything but white space and comments after it.
    Whatever passes, the framework's parser reads into the same structure,
    so its recursion is bounded by maxDepth. Refused or malformed text gives
    nullptr. Any thread; allocates. */
namespace GuardedXmlReader
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth);

/** True when the text passes the checks above (the framework's own parse can
    still fail on it). */
bool isAcceptable (const juce::String& text, int maxDepth);
} // namespace GuardedXmlReader
