#pragma once
// The namespaces of the freight service's contracts. The contract namespaces are the data-contract
// base followed by a dotted name ("Dominio.ObjetosDeValor.Embarcador.Carga"); beside them stand the
// service namespace of the port types and their operations, the serialization arrays namespace of
// the arrays of primitives and the message namespace of StreamBody.
//
// The ports register these values when the module loads, before DBSync, so no database setting
// can hold them: they are constants of the contract library, which a test may replace before the
// first registration (a later change does not reach what was registered).
#include <QString>

namespace zorva::frete {

class NamespacesFrete {
public:
    static QString baseContratos();
    static QString servico();
    static QString arrays();
    static QString mensagem();
    // The data-contract base followed by the dotted name.
    static QString contrato(const QString& nomePontuado);
    // A namespace as the catalogue names it: "@service", "@arrays", "@message" or a dotted name;
    // none for a null key.
    static QString porChave(const char* chave);

    static void definir(const QString& baseContratos, const QString& servico, const QString& arrays,
                        const QString& mensagem);
};

} // namespace zorva::frete
