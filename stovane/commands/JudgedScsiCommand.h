#pragma once

#include "commands/ReplyConsistency.h"
#include "commands/ScsiCommand.h"

#include <cstdint>
#include <span>

// A SCSI command that judges the replies it takes: one the device ended early is cut short, one
// that does not hold together as its record (ReplyConsistency) is not valid. Either fails the
// send, and the verdict says which; a send that failed before a reply came leaves it whole, and
// the status says why.
class JudgedScsiCommand : public ScsiCommand {
public:
    // What the last send's replies amounted to.
    ReplyConsistency::Verdict verdict() const { return m_verdict; }

protected:
    // Called by a send before its first reply.
    void startJudging() { m_verdict = ReplyConsistency::Verdict::WHOLE; }

    // One send of the CDB that reads into the buffer, its reply judged by the check; false when
    // the send failed or the reply was not taken. A data overrun is a reply that filled the
    // buffer, and is judged like a whole one.
    bool readJudged(SCSIDevice* device, ScsiRequest& request, std::span<const std::uint8_t> cdb, std::uint8_t* data,
                    std::uint32_t length, ReplyConsistency::Check check);

private:
    ReplyConsistency::Verdict m_verdict = ReplyConsistency::Verdict::WHOLE;
};
