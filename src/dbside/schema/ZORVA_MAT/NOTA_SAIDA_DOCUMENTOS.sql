-- Documents named on an outgoing note (the access keys its NF-e refers to).
CREATE TABLE ZORVA_MAT.NOTA_SAIDA_DOCUMENTOS (
    ID_NOTA_SAIDA_DOCUMENTOS  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA           NUMBER(10) NOT NULL,
    CHAVE_ACESSO              VARCHAR2(44)
);
