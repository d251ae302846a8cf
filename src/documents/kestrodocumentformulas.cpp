// Formula and spline parameters of the main-family document. A parameter
// with a "formula" is computed from the parameters its formula reads,
// whenever one of them is taken over (the formula step of the rules);
// parameters with "spline_data_points" give the curves that formulas may
// use. Formulas that lead back to themselves are refused when the list is
// built, with the error shown, so that the rules never chase their tail.

#include "documents/kestrodocument.h"

#include "comm/driveids.h"
#include "texts/reporterror.h"
#include "comm/spfnativeid.h"
#include "core/clocaleguard.h"
#include "core/formula.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "files/restext.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The simulator's own curves.
constexpr uint32_t kNoCurveIndex = 0xFFFFFFFFu;

// $1 takes the caption of the parameter that owns the formula, $2 the chain of ids that
// RefuseFormulaCycles builds.
mvx::ResTextError FormulaCycleError(L"Document", L"E545",
                                    L"E545 The formula of $1 refers to itself through $2!\nIt is not computed.");
mvx::ResTextError FormulaCycleInUseError(L"Document", L"E546",
                                         L"E546 A formula refers to itself and was not computed again!");

wxString IdText(uint32_t id) { return wxString::Format(L"0x%X", id); }

// The variables of one formula as object ids. The formula pointer is borrowed: RefuseFormulaCycles
// deletes a refused one while its entry here still exists, so after that it must not be followed.
struct FormulaLinks {
    mv::Formula* formula;
    uint32_t owner;
    std::vector<uint32_t> reads;
    std::vector<uint32_t> writes;
};

// Turns the calculator's variable indexes into object ids, keeping order and duplicates.
std::vector<uint32_t> ObjectIds(const std::vector<uint32_t>& indexes, const mvx::ParameterObjectRPNCalcVar& vars) {
    std::vector<uint32_t> ids;
    for (uint32_t index : indexes)
        ids.push_back(vars.GetObjectId(static_cast<int32_t>(index)));
    return ids;
}

// An empty list on either side gives false, so a formula that writes nothing leads nowhere.
bool Intersect(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    return std::any_of(a.begin(), a.end(), [&](uint32_t id) { return std::find(b.begin(), b.end(), id) != b.end(); });
}

// The path of formulas from `from` back to `target` (indexes), empty when
// there is none. A formula leads to every formula that reads what it writes.
bool FindPathBack(const std::vector<FormulaLinks>& links, size_t from, size_t target, std::set<size_t>& seen,
                  std::vector<size_t>& path) {
    for (size_t next = 0; next < links.size(); ++next) {
        if (!Intersect(links[from].writes, links[next].reads))
            continue;
        // The target is tested before the seen set, so a formula that reads its own result is
        // found at once, with itself as the whole path.
        if (next == target) {
            path.push_back(next);
            return true;
        }
        // A formula already tried did not reach the target. Skipping it keeps the recursion finite
        // when there are loops that do not contain the target.
        if (!seen.insert(next).second)
            continue;
        path.push_back(next);
        if (FindPathBack(links, next, target, seen, path))
            return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

// Rebuilds the list from the parameters' properties. Cycles can only be looked for after the loop,
// when all formulas are registered.
void KestroDocument::SetUpFormulas() {
    ClearFormulas();
    m_formulaOwners.clear();
    if (!m_parameters)
        return;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const uint32_t id = m_parameters->GetIdAt(i);
        if (HasProperty(id, prop::kFormula)) {
            wxString text = GetParameterString(id, prop::kFormula, wxString());
            // The double sign stands for the parameter itself and must go first: for id 0x1A2B,
            // "##" becomes "0x1a2b" and "#1F" becomes "0x1F". The other way round, "##" would end
            // as "0x0x".
            text.Replace(L"##", wxString::Format(L"0x%x", id));
            text.Replace(L"#", L"0x");
            RegisterFormula(text, id);
        }
        if (HasProperty(id, prop::kSplineDataPoints) && SPF::GroupOf(id) != SPF::Group::kCurve) {
            const mv::CLocaleGuard locale(LC_ALL);
            const wxString points = GetParameterString(id, prop::kSplineDataPoints, wxString());
            m_splineCurves.SetText(GetParameterUInt(id, prop::kSplineIndex, kNoCurveIndex), points.wc_str());
        }
    }
    // m_formulas holds one entry for each parameter read, so a formula with three inputs stands
    // there three times. Here each is taken once, in the order of registration.
    std::vector<std::pair<mv::Formula*, uint32_t>> owners;
    for (const auto& entry : m_formulas)
        if (std::none_of(owners.begin(), owners.end(), [&](const auto& o) { return o.first == entry.second; }))
            owners.emplace_back(entry.second, m_formulaOwners[entry.second]);
    // The map is needed only up to here. Emptied now, it keeps no pointer to a formula that the
    // next call deletes.
    m_formulaOwners.clear();
    RefuseFormulaCycles(owners);
}

// Removes and deletes the formulas that lie on a loop; one that merely feeds a loop or reads from
// it stays. Needs m_parameters, which SetUpFormulas has checked.
void KestroDocument::RefuseFormulaCycles(const std::vector<std::pair<mv::Formula*, uint32_t>>& owners) {
    const mvx::ParameterObjectRPNCalcVar& variables = m_parameters->GetFormulaVariables();
    std::vector<FormulaLinks> links;
    for (const auto& [formula, owner] : owners) {
        std::vector<uint32_t> reads;
        std::vector<uint32_t> writes;
        formula->GetReadVariables(reads);
        formula->GetWrittenVariables(writes);
        links.push_back({formula, owner, ObjectIds(reads, variables), ObjectIds(writes, variables)});
    }
    std::set<mv::Formula*> refused;
    for (size_t i = 0; i < links.size(); ++i) {
        // One message for each loop found: if A and B read each other, the pass for A refuses both
        // and B is skipped.
        if (refused.count(links[i].formula))
            continue;
        std::set<size_t> seen;
        std::vector<size_t> path;
        if (!FindPathBack(links, i, i, seen, path))
            continue;
        // The path leaves out its start but ends with it, so the loop of A and B reads "A -> B ->
        // A".
        wxString chain = IdText(links[i].owner);
        for (size_t step : path) {
            chain << L" -> " << IdText(links[step].owner);
            refused.insert(links[step].formula);
        }
        ReportFormulaCycle(m_parameters->GetParameterCaption(links[i].owner), chain);
    }
    if (refused.empty())
        return;
    // The entries go before the formulas are deleted, so that m_formulas never holds a dangling
    // pointer. The set names each formula once, however many entries it had, so each is deleted
    // once.
    std::erase_if(m_formulas, [&](const auto& entry) { return refused.count(entry.second) != 0; });
    for (mv::Formula* formula : refused)
        delete formula;
}

// RunFormula passes an empty owner when it meets a formula already in progress; that selects the
// message without names.
void KestroDocument::ReportFormulaCycle(const wxString& owner, const wxString& chain) {
    if (owner.empty()) {
        // Met while the rules run: told once, not at every value.
        if (!m_formulaCycleReported)
            ReportError(GetDialogParent(), FormulaCycleInUseError.GetText());
        m_formulaCycleReported = true;
        return;
    }
    ReportError(GetDialogParent(), FormulaCycleError.GetText(owner, chain));
}

// Lists the formula under each parameter it reads. The kHasDependent mark set on these is what
// RunFormulaStep tests before it searches the list.
void KestroDocument::RegisterFormula(const wxString& text, uint32_t id) {
    const mv::CLocaleGuard locale(LC_ALL);
    mvx::ParameterObjectRPNCalcVar& variables = m_parameters->GetFormulaVariables();
    auto* formula = new mv::Formula;
    formula->Parse(text.ToUTF8().data(), &variables);
    std::vector<uint32_t> reads;
    formula->GetReadVariables(reads);
    // Without an input no parameter change could start the formula, so it is deleted before
    // anything refers to it.
    if (reads.empty()) {
        delete formula;
        return;
    }
    wxString requestIds;
    for (uint32_t index : reads) {
        const uint32_t read = variables.GetObjectId(static_cast<int32_t>(index));
        m_formulas.emplace_back(read, formula);
        m_parameters->SetProperty(read, prop::kHasDependent, mv::Value(true), PropertyMap::SetOrAdd);
        formula->Evaluate(&variables, nullptr);
        // The process values among the inputs are collected as signed decimal ids joined by a bar:
        // 0x10 and 0x11 would give "16|17". The text is stored with the formula's own parameter,
        // not with the inputs.
        if (SPF::IsProcessValueId(read)) {
            if (!requestIds.empty())
                requestIds << L"|";
            requestIds << wxString::Format(L"%d", static_cast<int32_t>(read));
        }
    }
    if (!requestIds.empty())
        m_parameters->SetProperty(id, prop::kRequestIds, mv::Value(requestIds), PropertyMap::SetOrAdd);
    m_formulaOwners[formula] = id;
}
