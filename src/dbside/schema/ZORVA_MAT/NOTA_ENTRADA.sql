-- Entry notes (purchases), with the access key of the NF-e they came with.
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA (
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL PRIMARY KEY,
    NOTA_ENTRADA             NUMBER(10),
    SERIE                    VARCHAR2(3),
    CODIGO_FORNECEDOR        NUMBER(10),
    CHAVE_ACESSO_NFE         VARCHAR2(44)
);
