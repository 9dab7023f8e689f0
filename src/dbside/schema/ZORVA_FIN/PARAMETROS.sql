-- Financial parameters of each company. ENVIAR_EMAIL_BOLETO: 1 to send the boletos with the
-- electronic documents' e-mails.
CREATE TABLE ZORVA_FIN.PARAMETROS (
    CODIGO_EMPRESA       NUMBER(4) NOT NULL PRIMARY KEY,
    ENVIAR_EMAIL_BOLETO  NUMBER(1),
    -- The company's collection species (0: none, the emission date is then the movement date).
    CODIGO_ESPECIE_COBRANCA  NUMBER(10),
    JUROS_MORA               NUMBER(15,4),
    OBRIG_APROV_RECEBER_MANUAIS  NUMBER(1),
    -- 1: a new title needs a cost object.
    OBRIGATORIO_OBJETO_CUSTO  NUMBER(1)
);
