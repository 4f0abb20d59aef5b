// Revenu Québec's tax-data service as this build answers it: from files of the office, so that no request
// leaves the computer.
//
// For each social insurance number the folder holds "<nine digits>.xml", the document that the service
// delivers, and "<nine digits>.code", the access code that the taxpayer was given. A request whose number
// is unknown, or whose code is not that one, gets the service's refusal of the pair.
#pragma once

#include <filesystem>
#include <string>

namespace korvan {

// Where an office keeps the answers.
std::filesystem::path QuebecAnswerFolder(const std::filesystem::path& dataFolder);

// The request in `buffer` is replaced by the answer, and the result is 0; a file that cannot be read
// leaves the request there and fails.
int AnswerQuebecTaxData(const std::filesystem::path& folder, std::string& buffer);

}  // namespace korvan
