// The drive peer's scope table: a write of table 1 stores the request's
// entries (the default table write keeps them as table 1); a read answers
// one 32-bit word per entry, the first four bytes of the entry's table
// (zeros where the table is missing or shorter). The request is padded with
// zeros, and table 0 is never an entry, so the entries end at the first 0.

#include "tools/drivepeer.h"

namespace drivepeer {

Reply ScopeTableRead(const Request& r, DriveState& s) {
    Bytes answer;
    auto request = s.tables.find(1);
    if (request != s.tables.end()) {
        for (uint8_t entry : request->second) {
            if (entry == 0)
                break;
            auto table = s.tables.find(entry);
            for (size_t i = 0; i < 4; ++i)
                answer.push_back(table != s.tables.end() && i < table->second.size() ? table->second[i] : 0);
        }
    }
    return {{AnswerTo(r, r.command, answer), 0}};
}

}  // namespace drivepeer
