-- Categories of sales orders and of the NF-es made from them: the sub-operation ('EXP' export),
-- the export kinds, and the sales intermediary (marketplace) of the category.
CREATE TABLE ZORVA_VEN.CATEGORIA_PEDIDO (
    SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                    VARCHAR2(100),
    SUB_OPERACAO                 VARCHAR2(3),
    VENDA_EXPORTACAO_INDIRETA    NUMBER(1),
    VENDA_EXPORTACAO_LOTE        NUMBER(1),
    CNPJ_INTERMEDIADOR           VARCHAR2(14),
    IDENTIFICACAO_PERFIL         VARCHAR2(60)
);
