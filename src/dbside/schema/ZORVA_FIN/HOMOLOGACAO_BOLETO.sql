-- Boleto layouts approved for printing, per current account and collection species.
CREATE TABLE ZORVA_FIN.homologacao_boleto (
    id_especie_cobranca        NUMBER(10) NOT NULL,
    sequencial_conta_corrente  NUMBER(10) NOT NULL,
    versao_patch               VARCHAR2(30),
    homologado                 NUMBER(1),
    chave_boleto               VARCHAR2(200)
);
