-- Every homologation key stored for an account and collection species: TIPO "B" boleto, the
-- title whose boleto stored it, who and when.
CREATE TABLE ZORVA_FIN.historico_homologacao (
    id_historico_homologacao   NUMBER(10) NOT NULL PRIMARY KEY,
    sequencial_conta_corrente  NUMBER(10),
    id_especie_cobranca        NUMBER(10),
    tipo                       VARCHAR2(1),
    sequencial_titulo_receber  NUMBER(10),
    usuario                    VARCHAR2(30),
    data                       DATE
);
