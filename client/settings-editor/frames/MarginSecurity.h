// The margin securities dialog: for every client and template code with
// margin settings and each limit kind, the marginal, coverage and
// short-forbidden classes and instruments. It edits a private working copy
// and writes it back into the library's margin lists only on save.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "text/HeldValues.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace scrivel
{

// The handlers of one of the two frames, named after it.
#define STEP2_MARGIN_FRAME_HANDLERS(frame)                                                       \
    void frame##strGrdClassesKeyPress(vcl::TObject* sender, char& key);                           \
    void frame##strGrdClassesSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect); \
    void frame##strGrdClassesSetEditText(vcl::TObject* sender, int col, int row, const AnsiString& value); \
    void frame##rGrpSecTypeClick(vcl::TObject* sender);                                           \
    void frame##rGrpSecTypeExit(vcl::TObject* sender);                                            \
    void frame##memSecursExit(vcl::TObject* sender);                                              \
    void frame##bBtnClassAddClick(vcl::TObject* sender);                                          \
    void frame##bBtnClassDelClick(vcl::TObject* sender);

class TformDealerEditMarginSecurity : public vcl::TForm
{
public:
    explicit TformDealerEditMarginSecurity(vcl::TComponent* owner);
    ~TformDealerEditMarginSecurity() override;
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "frames/MarginSecurityFields.def"
#include "dialogs/FormMembers.h"

    // Fills the dialog from the library's margin lists and indexes, shows
    // it and, when saved, writes the working copy back: true.
    bool Edit(TOwnedList<TDEClientMargin>& clientMargins, TFastDEClientMarginLimitKind& clientIndex,
              TOwnedList<TDEClientMargin>& templateMargins, TFastDEClientMarginLimitKind& templateIndex,
              const AnsiString& limitKinds);

    // The code rows, the limit kinds and the working copy, the first row's
    // lists shown (Edit starts with it).
    void Load(const TOwnedList<TDEClientMargin>& clientMargins, const TFastDEClientMarginLimitKind& clientIndex,
              const TOwnedList<TDEClientMargin>& templateMargins, const TFastDEClientMarginLimitKind& templateIndex,
              const AnsiString& limitKinds);
    // Shows the lists of the selected code, limit kind and tab.
    void Refresh();
    // The working copy's entries (for the checks of the tests).
    const TFastDEClientMarginLimitKind& WorkingCopy() const { return *working_; }

    void frmClassesExit(vcl::TObject* sender);
    STEP2_MARGIN_FRAME_HANDLERS(frmClasses)
    STEP2_MARGIN_FRAME_HANDLERS(frmSecurities)

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void PostRefresh();
    void CopyIn(const TOwnedList<TDEClientMargin>& plain, const TFastDEClientMarginLimitKind& index,
                std::uint8_t ownerKind);
    void WriteBack(TOwnedList<TDEClientMargin>& clientMargins, TFastDEClientMarginLimitKind& clientIndex,
                   TOwnedList<TDEClientMargin>& templateMargins, TFastDEClientMarginLimitKind& templateIndex);
    void BindFrame(TfrmClassesWithAllSecurs& frame, int which);
    void HoldWorkingCopy();
    const THeldValues& HeldOf(const TOwnedList<TAllowedSecurity>* list) const;

    // The frame's shared handlers: 0 frmClasses, 1 frmSecurities.
    TOwnedList<TAllowedSecurity>* ShownList(int which) const { return which == 0 ? classList_ : securityList_; }
    TfrmClassesWithAllSecurs& FrameOf(int which) const { return which == 0 ? *frmClasses : *frmSecurities; }
    void GridKeyPress(int which, char& key);
    void GridSelectCell(int which, int row, bool& canSelect);
    void GridSetEditText(int which, int row, const AnsiString& value);
    void RadioClick(int which);
    void RadioExit(int which);
    void MemoExit(int which);
    void AddClick(int which);
    void DelClick(int which);

    std::unique_ptr<TFastDEClientMarginLimitKind> working_;
    // Each list of the working copy as the library gave it (HeldSecurities):
    // the frame's check passes what the person only looked at.
    std::map<const TOwnedList<TAllowedSecurity>*, THeldValues> held_;
    // The code and owner kind of each row of the code grid.
    std::vector<std::pair<AnsiString, std::uint8_t>> rows_;
    AnsiString code_;
    std::uint8_t ownerKind_ = 0;
    int tab_ = 0;
    int limitKind_ = 0;
    TOwnedList<TAllowedSecurity>* classList_ = nullptr;
    TOwnedList<TAllowedSecurity>* securityList_ = nullptr;
    bool changed_[2] = {false, false};
};

// The dialog, made at the first call and kept; true when saved (the main
// window then refreshes its client page and marks the library changed).
bool EditMarginSecurities(TOwnedList<TDEClientMargin>& clientMargins, TFastDEClientMarginLimitKind& clientIndex,
                          TOwnedList<TDEClientMargin>& templateMargins, TFastDEClientMarginLimitKind& templateIndex,
                          const AnsiString& limitKinds);

} // namespace scrivel
