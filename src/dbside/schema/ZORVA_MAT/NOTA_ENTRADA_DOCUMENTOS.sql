-- Documents named on an entry note: outgoing notes of ours it relates to (a return of goods).
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS (
    ID_NOTA_ENTRADA_DOCUMENTOS  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA     NUMBER(10) NOT NULL,
    TIPO                        VARCHAR2(1),
    NOTA_SAIDA_RELACIONADA      NUMBER(10)
);
