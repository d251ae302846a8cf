// fuzz-libs: core
// Arbitrary text as the XML of a parameter file: the reader must take what
// it can, and whatever it took must write out and read back the same.
#include "core/parameterlistxml.h"
#include "platform/textencoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xmlkit::XmlResults res;
    const xmlkit::XmlNode root = xmlkit::XmlNode::Parse(textenc::FromUtf8(data, size), "Device", &res);
    if (root.IsEmpty())
        return 0;
    mvx::ParameterObjectVector vector;
    (void)mvx::ReadParameterList(root, vector);

    xmlkit::XmlNode out = xmlkit::XmlNode::CreateTop("Device");
    if (!mvx::WriteParameterList(out, vector))
        __builtin_trap();
    mvx::ParameterObjectVector again;
    if (!mvx::ReadParameterList(out, again) || again.GetCount() != vector.GetCount())
        __builtin_trap();
    xmlkit::XmlNode twice = xmlkit::XmlNode::CreateTop("Device");
    mvx::WriteParameterList(twice, again);
    if (twice.ToString() != out.ToString())
        __builtin_trap();
    return 0;
}
