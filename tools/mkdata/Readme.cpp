/*
 * Adds the fixed text below to the context's members as readme.txt; it cannot report a failure, so
 * the error string goes unused.
 */
#include <string_view>

#include "Mkdata.h"

namespace mkdata {

namespace {

constexpr std::string_view kReadme =
    "Kelvorn sample data set\r\n"
    "\r\n"
    "Everything in this install folder was made by the mkdata tool when the\r\n"
    "project was built: this archive, vantor.dat, and the folders and files\r\n"
    "beside it. Building again makes them afresh, except kelvorn.int, the\r\n"
    "player's settings, which is only written when it is missing.\r\n";

}  // namespace

bool AddReadmeMember(MkdataContext& context, std::string&)
{
    // The view's length leaves out the literal's closing zero byte.
    context.members.push_back({"readme.txt", std::vector<uint8_t>(kReadme.begin(), kReadme.end())});
    return true;
}

}  // namespace mkdata
