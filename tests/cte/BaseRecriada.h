#pragma once
// A fixture of the editor whose database can be made anew within one test: a case that runs an
// action once per injection point starts each run from the same ids and sequences.
#include "test_editor_fixture.h"

namespace zorva::cte_test {

template <class Fixture>
class BaseRecriada : public Fixture {
protected:
    // A fresh database and console, set up as the fixture sets them up.
    void recriaBase()
    {
        this->console.reset();
        ServicoTela<EditorCte>::Registra({});
        LiberaPesquisasGlobais();
        this->db.~TestDatabase();
        new (&this->db) test::TestDatabase();
        Fixture::SetUp();
    }
};

} // namespace zorva::cte_test
