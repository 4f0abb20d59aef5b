// What the suite's other documents and its review module keep about a client. The editor hands these
// types to hosts that use them and needs none of them itself.
#pragma once

#include <string>
#include <utility>

#include "platform/host.h"

namespace korvan {

// Plain holders for what other parts of the suite remember about a client: the return under
// review, the place and texts of a review list, a note with its state, and the client list's
// selection. They do no checking and no loading. The pointers they hold are borrowed, since none
// of these classes deletes what it points to.
class CClView;

// The return or plan under review.
class cTaxRev {
public:
    cTaxRev(int clientId, int plan) : clientId_(clientId), plan_(plan) {}

    int GetClientID() const { return clientId_; }
    int GetPlan() const { return plan_; }

private:
    int clientId_;
    int plan_;
};

struct ReviewPlace {
    std::string form;
    int table = 0;
    int tableInstance = 0;
    int sectionType = 0;
    int field = 0;
    int sectionInstance = 0;
};

class cReviewList {
public:
    explicit cReviewList(ReviewPlace place = {}) : place_(std::move(place)) {}

    // The texts are moved in, but the review is kept as a bare pointer and must outlive its use
    // through review().
    void SetData(cTaxRev* review, std::string first, std::string second) {
        review_ = review;
        texts_ = {std::move(first), std::move(second)};
    }
    cTaxRev* review() const { return review_; }
    const std::pair<std::string, std::string>& texts() const { return texts_; }

    const std::string& GetCurrentForm() const { return place_.form; }
    int GetCurrentTable() const { return place_.table; }
    int GetCurrentTableInst() const { return place_.tableInstance; }
    int GetCurrentSectionType() const { return place_.sectionType; }
    int GetCurrentField() const { return place_.field; }
    int GetCurrentSectInstance() const { return place_.sectionInstance; }
    // Answers with the section instance: a place whose sectionInstance is 3 gives 3 here and from
    // GetCurrentSectInstance.
    int GetCurrentLine() const { return place_.sectionInstance; }

    bool canGoTo() const { return goTo_; }
    // There is no way back: once disabled, this list refuses for good unless another list is
    // assigned over it.
    void DisableGoTo() { goTo_ = false; }

private:
    cTaxRev* review_ = nullptr;
    std::pair<std::string, std::string> texts_;
    ReviewPlace place_;
    bool goTo_ = true;
};

// The review module numbers the states.
enum class eFieldReviewState : int {};

class cReviewNote {
public:
    // Hands out the stored text itself, so a caller edits the note in place; GetState works alike.
    std::string& GetNote() { return note_; }
    eFieldReviewState& GetState() { return state_; }

private:
    std::string note_;
    eFieldReviewState state_{};
};

// The host's client list.
class CClDoc {
public:
    CClDoc(int listType, int currentClient) : listType_(listType), currentClient_(currentClient) {}

    ClientFileID_t& GetTransferFileId() { return transferFileId_; }
    int GetListType() const { return listType_; }
    int GetCurrentClient() const { return currentClient_; }

    CClDoc** backpointer() const { return backpointer_; }
    // Merely remembers the address. Nothing here clears the pointer behind it when this object
    // goes away.
    void SetBackpointer(CClDoc** backpointer) { backpointer_ = backpointer; }
    CClView* view() const { return view_; }
    void SetClViewPtr(CClView* view) { view_ = view; }

private:
    ClientFileID_t transferFileId_;
    int listType_;
    int currentClient_;
    CClDoc** backpointer_ = nullptr;
    CClView* view_ = nullptr;
};

}  // namespace korvan
