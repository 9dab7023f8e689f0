-- Documents named on an entry note: outgoing notes of ours it relates to (a return of goods), and
-- (TIPO 'P') the producer notes of the rural property the goods came from (the NP_ columns).
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS (
    ID_NOTA_ENTRADA_DOCUMENTOS  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA     NUMBER(10) NOT NULL,
    TIPO                        VARCHAR2(1),
    NOTA_SAIDA_RELACIONADA      NUMBER(10),
    NP_ID_PROPRIEDADE_RURAL          NUMBER(10),
    NP_DATA_EMISSAO                  DATE,
    NP_MODELO_DOCUMENTO_FISCAL       NUMBER(2),
    NP_SERIE                         VARCHAR2(3),
    NP_NUMERO_NOTA_FISCAL_PRODUTOR   NUMBER(9),
    NP_CHAVE_ACESSO                  VARCHAR2(44)
);
