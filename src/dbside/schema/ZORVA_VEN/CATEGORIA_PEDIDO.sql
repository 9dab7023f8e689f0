-- Categories of sales orders and of the documents made from them: whether those go to the
-- fiscal books (LIVRO_FISCAL 1) or are posted to the accounts (CONTABILIZAR 1), the sub-operation
-- ('EXP' export), the export kinds, and the sales intermediary (marketplace) of the category.
CREATE TABLE ZORVA_VEN.CATEGORIA_PEDIDO (
    SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                    VARCHAR2(100),
    LIVRO_FISCAL                 NUMBER(1),
    CONTABILIZAR                 NUMBER(1),
    SUB_OPERACAO                 VARCHAR2(3),
    VENDA_EXPORTACAO_INDIRETA    NUMBER(1),
    VENDA_EXPORTACAO_LOTE        NUMBER(1),
    CNPJ_INTERMEDIADOR           VARCHAR2(14),
    IDENTIFICACAO_PERFIL         VARCHAR2(60),
    -- 1: the boxes of its orders keep reception consistency rows.
    GERA_CONSISTENCIA_ENTRADA    NUMBER(1),
    -- The fiscal document model the category's invoices take when the invoice names none.
    ID_MODELO_DOCUMENTO_EFD  NUMBER(10),
    -- Paper invoices: the print layout, and whether documents without fiscal validity are made.
    ID_LAYOUT_NOTA_FISCAL        NUMBER(10),
    GERA_DOC_SEM_VALIDADE_FISCAL NUMBER(1),
    -- The kind of operation of its orders ('B' bonus).
    OPERACAO                     VARCHAR2(1),
    -- 1: allowed only to the companies of CATEGORIA_PEDIDO_EMPRESA; the default category of a list.
    PERMISSAO_EMPRESA  NUMBER(1),
    CATEGORIA_DEFAULT  NUMBER(1)
);
