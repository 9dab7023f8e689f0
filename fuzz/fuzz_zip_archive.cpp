// The zip reader of office documents on any bytes. Properties: the bytes either read or fail
// with OfficeError, no member is larger than the bound, and the members written out again read
// back the same.
#include "FuzzCheck.h"

#include "platform/office/OfficeError.h"
#include "platform/office/ZipArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const std::vector<office::ZipMember> members = office::readZip(bytes);
        for (const office::ZipMember& member : members)
            fuzz::check(member.data.size() <= office::kMaxZipMemberSize, "a member above the size bound");
        const std::vector<office::ZipMember> again = office::readZip(office::writeZip(members));
        fuzz::check(again.size() == members.size(), "members lost in writing");
        for (size_t i = 0; i < members.size(); ++i)
            fuzz::check(again[i].name == members[i].name && again[i].data == members[i].data, "a member changed in writing");
    } catch (const office::OfficeError&) {
    }
    return 0;
}
