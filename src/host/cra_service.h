// The CRA's three services as this build answers them: from files of the office, so that no request
// leaves the computer. The answer is the SOAP response that the service would give for the identifiers of
// the ticket, its manifest keyed by their taxpayer keys.
//
// The folder "services/cra" of the office holds, by the nine digits of a SIN or a business number:
//   notices/<digits>.xml         the elements of that person's notice of assessment
//   tax-data/<digits>.xml        that person's slips and other tax data
//   corporations/<digits>.xml    the corporation's data sections and its notice (CorrespondenceData)
// A person without a file has no data. "<digits>.error" holds the return code of a refusal of the whole
// request, and "<digits>.soap" a whole response, given as it stands. Files are UTF-8.
#pragma once

#include <filesystem>
#include <string>

#include "platform/host.h"

namespace korvan {

// Where an office keeps the answers.
std::filesystem::path CraAnswerFolder(const std::filesystem::path& dataFolder);

// `subject` is the identifier list of the ticket: "<Sin>" digits "</Sin>" for each person, or a business
// number. Fills the request's response and answers 0; kFailed without a key, a token or an identifier, or
// when a file cannot be read.
int AnswerCraDownload(const std::filesystem::path& folder, GovernmentMessageId message,
                      std::string_view subject, CraDownloadRequest& request);

}  // namespace korvan
