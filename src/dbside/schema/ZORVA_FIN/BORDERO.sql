-- Borderos: lots of receivable titles handed to a bank, a factoring company or an affiliated
-- company, with the lot's charges and net value, and the portfolio its titles go into.
CREATE TABLE ZORVA_FIN.BORDERO (
    SEQUENCIAL_BORDERO        NUMBER(10) NOT NULL PRIMARY KEY,
    DATA_BORDERO              DATE,
    CODIGO_BANCO              NUMBER(5),
    SEQUENCIAL_AGENCIA            NUMBER(10),
    SEQUENCIAL_CONTA_CORRENTE NUMBER(10),
    NOME_FACTORING            VARCHAR2(100),
    CODIGO_EMPRESA_COLIGADA   NUMBER(4),
    ID_PRODUTO_FINANCEIRO     NUMBER(10),
    DESCRICAO_PRODUTO         VARCHAR2(100),
    VALOR_BRUTO               NUMBER(15,2),
    JUROS                     NUMBER(15,2),
    TARIFA                    NUMBER(15,2),
    RECOMPRA                  NUMBER(15,2),
    OUTROS                    NUMBER(15,2),
    VALOR_LIQUIDO             NUMBER(15,2),
    TAXA                      NUMBER(15,4),
    CUSTO_REGISTRO            NUMBER(15,2),
    CODIGO_CARTEIRA           NUMBER(5)
);
