// The module's public entry points as the ERP's other screens call them: each makes the screen,
// hands it what its caller would (the key list, the document's id), shows it and frees it.
#include "EntryPoints.h"

#include "cte_import/U_CteImportarArquivoXML.h"
#include "dbside/demo/DemoDevolucao.h"
#include "dbside/demo/DemoGerenciador.h"
#include "edoc/eDoc/U_eDoc.h"
#include "payables/U_Titulo_Pagar.h"
#include "payment_modalities/U_Banco.h"
#include "platform/ui/Guard.h"
#include "receivables/U_Devolucao/DevolucaoDemonstracao.h"
#include "receivables/U_Devolucao/U_MotivoDevolucao.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "shell/U_FuncoesBD.h"

#include <QScopeGuard>
#include <dlfcn.h>
#include <iterator>

namespace zorva::module {

namespace {

// The key lists the manager's pages read their documents from.
constexpr int kChaveRomaneiosViagens = 14;
constexpr int kChaveMDFes = 16;

// The manager screen as the ERP's screens open it: made, one page called, freed.
template <class F>
void comEDoc(F&& pagina)
{
    auto* tela = new TF_eDoc();
    F_eDoc = tela;
    const auto libera = qScopeGuard([tela] {
        if (F_eDoc == tela)
            F_eDoc = nullptr;
        tela->Free();
    });
    pagina(*tela);
}

// A key list of one id, as the caller leaves it for the page.
void listaDeUm(int chave, std::int64_t id)
{
    LimpaClausulaIn(chave);
    GravaClausulaIn(chave, double(id));
}

template <class Tela, class F>
void mostra(Tela*& global, F&& prepara)
{
    auto* tela = new Tela();
    global = tela;
    const auto libera = qScopeGuard([&global, tela] {
        if (global == tela)
            global = nullptr;
        tela->Free();
    });
    prepara(*tela);
    tela->ShowModal();
}

// Every entry runs through the guard: nothing unwinds into the host.
template <void (*Body)(std::int64_t)>
void guardado(std::int64_t id)
{
    ui::guarded([id] { Body(id); });
}

void gerenciarNFe(std::int64_t id)
{
    comEDoc([id](TF_eDoc& tela) {
        TNFe nfe;
        tela.gerenciarNFe(int(id), nfe);
    });
}

void gerenciarRomaneio(std::int64_t id)
{
    listaDeUm(kChaveRomaneiosViagens, id);
    comEDoc([](TF_eDoc& tela) { tela.gerenciarRomaneio(); });
}

void gerenciarOrdemCompra(std::int64_t id)
{
    comEDoc([id](TF_eDoc& tela) { tela.gerenciarOrdemCompra(int(id)); });
}

void gerenciarViagem(std::int64_t id)
{
    listaDeUm(kChaveRomaneiosViagens, id);
    const auto limpa = qScopeGuard([] { LimpaClausulaIn(kChaveRomaneiosViagens); });
    comEDoc([](TF_eDoc& tela) { tela.gerenciarViagem(); });
}

void gerenciarMDFe(std::int64_t id)
{
    listaDeUm(kChaveMDFes, id);
    const auto limpa = qScopeGuard([] { LimpaClausulaIn(kChaveMDFes); });
    comEDoc([](TF_eDoc& tela) { tela.gerenciarMDFe(); });
}

void titulosReceber(std::int64_t)
{
    mostra(F_Titulo_Receber_Novo, [](TF_Titulo_Receber_Novo&) {});
}

void liquidacaoTitulos(std::int64_t)
{
    AbreRecebimentoTitulo();
}

void instrucoesTitulos(std::int64_t)
{
    AbreInstrucaoTitulo();
}

// The host's goods-return screen runs the wizard with the operation its radio group holds.
void devolucaoMercadoria(std::int64_t operacao)
{
    ExecutaDevolucaoDemonstracao(int(operacao));
}

void detalhesDevolucao(std::int64_t titulo)
{
    MostraDetalhesDevolucaoDemonstracao(titulo);
}

void motivosDevolucao(std::int64_t)
{
    mostra(F_MotivoDevolucao, [](TF_MotivoDevolucao&) {});
}

void titulosPagar(std::int64_t)
{
    mostra(F_Titulo_Pagar, [](TF_Titulo_Pagar&) {});
}

void cadastroBancos(std::int64_t)
{
    MostraCadastroBancos();
}

void importarXMLCTe(std::int64_t)
{
    mostra(F_CteImportarArquivoXML, [](TF_CteImportarArquivoXML& tela) { tela.v_codigo_empresa = double(EmpresaAtual()); });
}

// One line per screen.
const EntryPoint kEntryPoints[] = {
    {"gerenciarNFe", "Gerenciador e-Doc: NF-e", "Id da nota fiscal", 1001, &guardado<gerenciarNFe>},
    {"gerenciarRomaneio", "Gerenciador e-Doc: Romaneio", "Sequencial do romaneio", 1, &guardado<gerenciarRomaneio>},
    {"gerenciarOrdemCompra", "Gerenciador e-Doc: Ordem de Compra", "Id da ordem de compra de gado",
     dbside::kDemoOrdemCompraGerenciador,
     &guardado<gerenciarOrdemCompra>},
    {"gerenciarViagem", "Gerenciador e-Doc: Viagem", "Id da viagem", dbside::kDemoViagemGerenciador, &guardado<gerenciarViagem>},
    {"gerenciarMDFe", "Gerenciador e-Doc: MDF-e", "Id do MDF-e", 1, &guardado<gerenciarMDFe>},
    {"TF_Titulo_Receber_Novo", "Títulos a Receber", nullptr, 0, &guardado<titulosReceber>},
    {"TF_Recebimento_Titulo", "Liquidação de Títulos", nullptr, 0, &guardado<liquidacaoTitulos>},
    {"TF_Instrucao_Titulo", "Instruções de Títulos a Receber", nullptr, 0, &guardado<instrucoesTitulos>},
    {"TF_DevolucaoMercadoriaAssistente", "Devolução de Mercadoria", "Operação da devolução (0 a 8; 10 a 18 integral)", 0,
     &guardado<devolucaoMercadoria>},
    {"TF_AprovacaoTituloPagarDetalhe", "Detalhes da Devolução", "Chave do título a receber", dbside::kDemoTituloDevolucao,
     &guardado<detalhesDevolucao>},
    {"TF_MotivoDevolucao", "Motivos de Devolução", nullptr, 0, &guardado<motivosDevolucao>},
    {"TF_Titulo_Pagar", "Títulos a Pagar", nullptr, 0, &guardado<titulosPagar>},
    {"TF_Banco", "Bancos", nullptr, 0, &guardado<cadastroBancos>},
    {"TF_CteImportarArquivoXML", "Importar XML de CT-e", nullptr, 0, &guardado<importarXMLCTe>},
};

} // namespace

const EntryPoint* entryPoints(int& count)
{
    count = int(std::size(kEntryPoints));
    return kEntryPoints;
}

void offerEntryPointsToHost()
{
    auto hook = reinterpret_cast<HostHook>(dlsym(RTLD_DEFAULT, kHostHook));
    if (!hook)
        return;
    for (const EntryPoint& e : kEntryPoints)
        hook(e.name, e.caption, e.idPrompt, e.defaultId, e.open);
}

} // namespace zorva::module
