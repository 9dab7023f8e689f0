#include "Database.h"

#include "dbside/SchemaLoader.h"
#include "dbside/demo/DemoBoletos.h"
#include "dbside/demo/DemoCCe.h"
#include "dbside/demo/DemoModalidades.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/demo/DemoDevolucao.h"
#include "dbside/demo/DemoEDoc.h"
#include "dbside/demo/DemoGerenciador.h"
#include "dbside/demo/DemoIntegracoes.h"
#include "dbside/demo/DemoLiquidacao.h"
#include "dbside/demo/DemoModelos.h"
#include "dbside/demo/DemoMDFe.h"
#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoPagar.h"
#include "dbside/demo/DemoTitulos.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/TransactionGuard.h"

#include <QFileInfo>

namespace zorva::dbside {

std::unique_ptr<db::Connection> createDatabase(const QString& path, const QString& name)
{
    if (QFileInfo::exists(path))
        throw db::DbError(QStringLiteral("The database file %1 exists already").arg(path));
    registerRoutines();
    auto c = db::Connection::open(path, name);
    db::TransactionGuard guard(*c);
    loadSchema(*c);
    loadDemoData(*c);
    loadCteDemoData(*c);
    loadEDocDemoData(*c);
    loadCCeDemoData(*c);
    loadTitulosDemoData(*c);
    loadNFeDemoData(*c);
    loadBoletoDemoData(*c);
    loadAcoesTitulosDemoData(*c);
    loadModelosDemoData(*c);
    loadMDFeDemoData(*c);
    loadIntegracoesDemoData(*c);
    loadModalidadesDemoData(*c);
    loadPagarDemoData(*c);
    loadDevolucaoDemoData(*c);
    loadLiquidacaoDemoData(*c);
    loadGerenciadorDemoData(*c);
    loadPayerEmailsDemoData(*c);
    guard.commit();
    return c;
}

} // namespace zorva::dbside
