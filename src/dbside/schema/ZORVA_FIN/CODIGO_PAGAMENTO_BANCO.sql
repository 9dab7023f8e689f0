-- The code lists of a paying bank's electronic payments, as its CNAB 240 manual gives them: LISTA
-- names the list ('FINALIDADE_DOC', 'COMP_TIPO_SERVICO', 'FINALIDADE_TED'), read through the
-- views of each list.
CREATE TABLE ZORVA_FIN.CODIGO_PAGAMENTO_BANCO (
    CODIGO_BANCO  NUMBER(5) NOT NULL,
    LISTA         VARCHAR2(30) NOT NULL,
    CODIGO        VARCHAR2(5) NOT NULL,
    DESCRICAO     VARCHAR2(100),
    PRIMARY KEY (CODIGO_BANCO, LISTA, CODIGO)
);
