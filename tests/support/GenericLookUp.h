#pragma once
// The hospital's drug list by generic names, as a site with that setting looks items up.
#include "app/mdlMain.h"
#include "suite/GenericDrugPicker.h"
#include "support/Fixture.h"

namespace tablora::test {

// The drug searches list generics; the generic G01 (PARACETAMOL) names the given item.
inline void lookUpByGeneric(Fixture& f, const QString& itemId) {
    gByGeneric = true;
    delete gDrugList;
    gDrugList = new GenericDrugPicker;
    f.connect({gDrugList});
    f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G01', 'PARACETAMOL')");
    f.exec("UPDATE tbInvMaster SET GenericID = 'G01' WHERE ItemID = ?", {itemId});
}

}  // namespace tablora::test
