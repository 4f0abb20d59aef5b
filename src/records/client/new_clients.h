// Bringing a client into the office: a number, a row in the client database and a first permanent record
// in a family file.
#pragma once

#include <optional>
#include <string>

namespace korvan {

class CFamMemAllData;
class ClientRecords;
class EditorKernel;

// Nothing when no number can be given; the user has been told why.
std::optional<int> GetNewClientNumber(EditorKernel& kernel, int low, int high);
std::optional<int> GetNewClientNumberInRange(EditorKernel& kernel);

enum class NewClientKind {
    Head = 1,
    Spouse = 2,
    HeadsDependant = 3,
    SpousesDependant = 4,
    CommonLawSpouse = 22,
};

struct NewClient {
    int number = 0;
    NewClientKind kind = NewClientKind::Head;
    int sin = 0;
    std::string code;  // what another system calls this client
};

struct NewClientResult {
    enum class Outcome { Added, NumberTaken, Failed };

    Outcome outcome = Outcome::Failed;
    int familyId = 0;  // the family that has the number now
};

// Anyone but a head joins the family that records.family() has loaded. Afterwards it holds the new
// client's family.
[[nodiscard]] NewClientResult AddNewClient(ClientRecords& records, const NewClient& client);

// The member of the loaded family. One that the file lacks although the client database lists it in this
// family is added first. Null otherwise.
CFamMemAllData* FindOrRestoreMember(ClientRecords& records, int familyId, int clientId);

}  // namespace korvan
